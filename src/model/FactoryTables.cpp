/*
 * Answers which class, if any, builds the template for a four-character tag, and which checksum
 * that class expects per variant. The rows are compile-time constants in three arrays, one per
 * nesting level, and nothing changes them at run time. A table id is turned into a span of rows,
 * and a binary search over that span gives the row or null. The search relies on the rows being in
 * TagLess order, which a static_assert enforces when the tables are compiled. Finding a row does
 * not mean a class exists, so callers have to test its create pointer as well.
 */
#include "model/FactoryTables.h"

#include "images/TemplateTSFF.h"
#include "images/TemplateTSFL.h"
#include "images/TemplateTSFT.h"
#include "images/TemplateTSGA.h"
#include "images/TemplateTXAN.h"
#include "images/TemplateTXMP.h"
#include "templates/TemplateBINA.h"
#include "templates/TemplateBINA_OBJC.h"
#include "templates/TemplateBINA_OBJC_CHAR.h"
#include "templates/TemplateBINA_OBJC_CMBT.h"
#include "templates/TemplateBINA_OBJC_MELE.h"
#include "templates/TemplateBINA_PAR3.h"
#include "templates/TemplateCBPI.h"
#include "templates/TemplateCBPM.h"
#include "templates/TemplateIDXA.h"
#include "templates/TemplateM3GM.h"
#include "templates/TemplateONCC.h"
#include "templates/TemplateONCP.h"
#include "templates/TemplateONCV.h"
#include "templates/TemplateONIA.h"
#include "templates/TemplatePNTA.h"
#include "templates/TemplateSNDD.h"
#include "templates/TemplateTRAC.h"
#include "templates/TemplateTRAM.h"
#include "templates/TemplateTRAS.h"
#include "templates/TemplateTRBS.h"
#include "templates/TemplateTRCM.h"
#include "templates/TemplateTRGA.h"
#include "templates/TemplateTRIA.h"
#include "templates/TemplateTRMA.h"
#include "templates/TemplateTRSC.h"
#include "templates/TemplateTRTA.h"
#include "templates/TemplateTXCA.h"
#include "templates/TemplateVCRA.h"

#include <algorithm>

namespace {

// A row whose tag has a class. The create function stays null until that class is written;
// the checksums are those the class will expect.
constexpr FactoryEntry Row(std::string_view tag, std::array<uint64_t, 5> checksum,
                           TemplateCreateFunction create = nullptr)
{
    // The braces follow the member order of FactoryEntry, so create comes before the checksums
    // although the parameters are the other way round. TagFromText packs the characters from the
    // top byte down: "BINA" becomes 0x42494E41. A row with a class can still hold 0 for single
    // variants, as SNDD does for WinA6 and TRAM for PS2.
    return {TagFromText(tag), create, checksum};
}

// A row of a tag that no class reads: its instances are kept as raw bytes.
constexpr FactoryEntry Unsupported(std::string_view tag)
{
    // The tag is still listed so that a lookup can tell a known tag without a class (a row with a
    // null create) from an unknown tag (no row).
    return {TagFromText(tag), nullptr, {0, 0, 0, 0, 0}};
}

// Checksums in formatVersion order: WinA6, PC1.0, MacB4, PC1.1, PS2.
constexpr FactoryEntry mainTable[] = {
    Unsupported("ABNA"),
    Unsupported("AGDB"),
    Unsupported("AGQC"),
    Unsupported("AGQG"),
    Unsupported("AGQR"),
    Unsupported("AISA"),
    Unsupported("AITR"),
    Unsupported("AKAA"),
    Unsupported("AKBA"),
    Unsupported("AKBP"),
    Unsupported("AKDA"),
    Unsupported("AKEV"),
    Unsupported("AKOT"),
    Unsupported("AKVA"),
    Row("BINA", {0xDB41, 0xDB41, 0xDB41, 0x15E11, 0x15E11}, createTemplateBINA),
    Row("CBPI", {0xC0BF9D6C2, 0xC0BF9D6C2, 0xC0BF9D6C2, 0xC0BF9D6C2, 0xC0BF9D6C2}, createTemplateCBPI),
    Row("CBPM", {0x26BA4351F, 0x26BA4351F, 0x26BA4351F, 0x26BA4351F, 0x26BA4351F}, createTemplateCBPM),
    Unsupported("CONS"),
    Unsupported("CRSA"),
    Unsupported("DOOR"),
    Unsupported("DPge"),
    Unsupported("ENVP"),
    Unsupported("ESUI"),
    Unsupported("FILM"),
    Unsupported("FXLF"),
    Unsupported("FXSA"),
    Unsupported("HPge"),
    Row("IDXA", {0x2708F, 0x2708F, 0x2708F, 0x2708F, 0x2708F}, createTemplateIDXA),
    Unsupported("IGHH"),
    Unsupported("IGPA"),
    Unsupported("IGPG"),
    Unsupported("IGSA"),
    Unsupported("IGSt"),
    Unsupported("IPge"),
    Unsupported("Impt"),
    Unsupported("KeyI"),
    Unsupported("M3GA"),
    Row("M3GM", {0x27A078E436, 0x27A078E436, 0x27A078E436, 0x27A078E436, 0x16C1058961}, createTemplateM3GM),
    Unsupported("Mtrl"),
    Unsupported("OBAN"),
    Unsupported("OBDC"),
    Unsupported("OBOA"),
    Unsupported("OFGA"),
    Row("ONCC", {0x3647ABD0BF1, 0x4A5AAC759EF, 0x3647ABD0BF1, 0x4A5AAC759EF, 0x4A5AAC759EF}, createTemplateONCC),
    Row("ONCP", {0x2157A8, 0x2F7321, 0x2157A8, 0x2F7321, 0x2F7321}, createTemplateONCP),
    Row("ONCV", {0xC28B, 0x299F5, 0xC28B, 0x299F5, 0x299F5}, createTemplateONCV),
    Unsupported("ONFA"),
    Unsupported("ONGS"),
    Row("ONIA", {0x2B2F9A, 0x2B2F9A, 0x2B2F9A, 0x2B2F9A, 0x2B2F9A}, createTemplateONIA),
    Unsupported("ONLD"),
    Unsupported("ONLV"),
    Unsupported("ONMA"),
    Unsupported("ONOA"),
    Unsupported("ONSA"),
    Unsupported("ONSK"),
    Unsupported("ONTA"),
    Unsupported("ONVL"),
    Unsupported("ONWC"),
    Unsupported("OPge"),
    Unsupported("OSBD"),
    Unsupported("OTIT"),
    Unsupported("OTLF"),
    Unsupported("PLEA"),
    Row("PNTA", {0x37676C, 0x37676C, 0x37676C, 0x37676C, 0x37676C}, createTemplatePNTA),
    Unsupported("PSUI"),
    Unsupported("PSpL"),
    Unsupported("PSpc"),
    Unsupported("QTNA"),
    Row("SNDD", {0, 0x370578, 0x411EB, 0x411EB, 0x411EB}, createTemplateSNDD),
    Unsupported("SND_"),
    Unsupported("SUBT"),
    Unsupported("StNA"),
    Row("TRAC", {0xF26E9FB2F, 0xF26E9FB2F, 0xF26E9FB2F, 0xF26E9FB2F, 0xF26E9FB2F}, createTemplateTRAC),
    Row("TRAM", {0xF805FB2B4, 0x107E3CC918, 0x107E3CC918, 0x107E3CC918, 0}, createTemplateTRAM),
    Row("TRAS", {0x1FA21A930, 0x1FA21A930, 0x1FA21A930, 0x1FA21A930, 0x1FA21A930}, createTemplateTRAS),
    Row("TRBS", {0x2A2924239, 0x2A2924239, 0x2A2924239, 0x2A2924239, 0x2A2924239}, createTemplateTRBS),
    Row("TRCM", {0x2392DE054E, 0x2392DE054E, 0x2392DE054E, 0x2392DE054E, 0x2392DE054E}, createTemplateTRCM),
    Unsupported("TREX"),
    Row("TRGA", {0x5206B20F8, 0x5206B20F8, 0x5206B20F8, 0x5206B20F8, 0x5206B20F8}, createTemplateTRGA),
    Unsupported("TRGE"),
    Row("TRIA", {0xAC482, 0xAC482, 0xAC482, 0xAC482, 0xAC482}, createTemplateTRIA),
    Unsupported("TRIG"),
    Row("TRMA", {0x599DE6D57, 0x599DE6D57, 0x599DE6D57, 0x599DE6D57, 0x599DE6D57}, createTemplateTRMA),
    Row("TRSC", {0x599786B17, 0x599786B17, 0x599786B17, 0x599786B17, 0x599786B17}, createTemplateTRSC),
    Row("TRTA", {0x759E8, 0x759E8, 0x759E8, 0x759E8, 0x759E8}, createTemplateTRTA),
    Row("TSFF", {0x59988945B, 0xA8A6C488A, 0x59988945B, 0xA8A6C488A, 0xA8A6C488A}, createTemplateTSFF),
    Row("TSFL", {0x8DE29, 0x8DE29, 0x8DE29, 0x8DE29, 0x8DE29}, createTemplateTSFL),
    Row("TSFT", {0x12C69F9DB1, 0x16BA91DEEA, 0x16BA91DEEA, 0x16BA91DEEA, 0x16BA8D6017}, createTemplateTSFT),
    Row("TSGA", {0x2A4E98, 0x2A4E98, 0x2A4E98, 0x2A4E98, 0x22DCA8}, createTemplateTSGA),
    Unsupported("TStr"),
    Unsupported("TURR"),
    Row("TXAN", {0xA8B134387, 0xA8B134387, 0xA8B134387, 0xA8B134387, 0xA8B134387}, createTemplateTXAN),
    Row("TXCA", {0x9141A, 0x9141A, 0x9141A, 0x9141A, 0x9141A}, createTemplateTXCA),
    Unsupported("TXMA"),
    Unsupported("TXMB"),
    Row("TXMP", {0x891187581, 0x891187581, 0x8911EEB5F, 0x8911EEB5F, 0x98E2E2E01}, createTemplateTXMP),
    Unsupported("TxtC"),
    Row("VCRA", {0x54739, 0x54739, 0x54739, 0x54739, 0x54739}, createTemplateVCRA),
    Unsupported("WMCL"),
    Unsupported("WMDD"),
    Unsupported("WMMB"),
    Unsupported("WMM_"),
    Unsupported("WPge"),
};

// Sub-tables carry no checksums: a BINA sub-template is checked through the BINA row alone.
constexpr FactoryEntry binaTable[] = {
    Row("OBJC", {0, 0, 0, 0, 0}, createTemplateBINA_OBJC),
    Unsupported("ONIE"),
    Row("PAR3", {0, 0, 0, 0, 0}, createTemplateBINA_PAR3),
    Unsupported("SABD"),
    Unsupported("TMBD"),
};

// Some tags here, such as CONS, DOOR, TRIG and TURR, also stand in the main table as separate
// rows. A tag therefore identifies a row only together with its table.
constexpr FactoryEntry binaObjcTable[] = {
    Row("CHAR", {0, 0, 0, 0, 0}, createTemplateBINA_OBJC_CHAR),
    Row("CMBT", {0, 0, 0, 0, 0}, createTemplateBINA_OBJC_CMBT),
    Unsupported("CONS"),
    Unsupported("DOOR"),
    Unsupported("FLAG"),
    Unsupported("FURN"),
    Row("MELE", {0, 0, 0, 0, 0}, createTemplateBINA_OBJC_MELE),
    Unsupported("NEUT"),
    Unsupported("PART"),
    Unsupported("PATR"),
    Unsupported("PWRU"),
    Unsupported("SNDG"),
    Unsupported("TRGV"),
    Unsupported("TRIG"),
    Unsupported("TURR"),
    Unsupported("WEAP"),
};

// Tags compare as signed 32-bit numbers; every tag is printable, so this is the order of
// their texts.
constexpr bool TagLess(uint32_t a, uint32_t b)
{
    // Printable ASCII stays below 0x80, so the sign bit of a listed tag is clear. Capitals sort
    // before '_' and small letters: SNDD comes before SND_, and SUBT before StNA. A searched tag
    // whose first byte is 0x80 or more turns negative and sorts before the rows.
    return static_cast<int32_t>(a) < static_cast<int32_t>(b);
}

// Taking the array by reference lets N be deduced from the initializer, so a table can gain rows
// without a count to update.
template <size_t N>
constexpr bool IsStrictlySorted(const FactoryEntry (&table)[N])
{
    // Starts at 1 because each step compares a row with the one before it; a table of one row
    // passes.
    for (size_t i = 1; i < N; ++i)
        if (!TagLess(table[i - 1].tag, table[i].tag))
            return false;
    // Equal neighbours fail as well, since neither is less than the other, so a tag listed twice
    // is refused and a search has at most one match.
    return true;
}

// A row added out of order stops the build instead of making lookups miss rows that exist. It also
// catches a tag text that is not four characters long, unless that is the first row: its tag
// becomes 0, which sorts before any printable tag.
static_assert(IsStrictlySorted(mainTable) && IsStrictlySorted(binaTable) && IsStrictlySorted(binaObjcTable),
              "factory tables must be sorted by tag for the binary search");

} // namespace

// The spans refer to arrays that live as long as the program, so callers may keep them. Each takes
// its length from its array.
std::span<const FactoryEntry> GetFactoryTable(int table)
{
    // FactoryTableCount and negative ids reach the default, whose empty span makes a search find
    // nothing.
    switch (table) {
    case FactoryMain: return mainTable;
    case FactoryBINA: return binaTable;
    case FactoryBINA_OBJC: return binaObjcTable;
    default: return {};
    }
}

// The views point at string literals and stay valid for the whole run.
std::string_view GetFactoryTableName(int table)
{
    switch (table) {
    case FactoryMain: return "Main";
    case FactoryBINA: return "BINA";
    case FactoryBINA_OBJC: return "BINA/OBJC";
    default: return {};
    }
}

// Works on any span in TagLess order; on unsorted rows it could miss a tag that is there. In the
// BINA table, PAR3 is found at index 2. ONLV, which is not listed, also lands on PAR3, and the
// differing tag turns that into null.
const FactoryEntry* FindFactoryEntry(std::span<const FactoryEntry> rows, uint32_t tag)
{
    // Gives the first row whose tag is not less than the one sought. The comparison takes a row
    // and a bare tag, so no FactoryEntry has to be made for the search.
    auto it = std::lower_bound(rows.begin(), rows.end(), tag,
                               [](const FactoryEntry& row, uint32_t t) { return TagLess(row.tag, t); });
    // The end test must come first, because a tag greater than the last row, or an empty span,
    // leaves no row to read.
    if (it == rows.end() || it->tag != tag)
        return nullptr;
    // The pointer leads into the table itself, not into the span, so it remains valid after the
    // span is gone.
    return &*it;
}

// An id without a table needs no check here: its empty span makes the search return null, the same
// answer as for an unlisted tag.
const FactoryEntry* FindFactoryEntry(int table, uint32_t tag)
{
    return FindFactoryEntry(GetFactoryTable(table), tag);
}
