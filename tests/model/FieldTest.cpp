/*
 * Exercises the field classes one by one, without a template around them: offsets per variant, the
 * stored type and width of values, link resolving, size caps, parsing from text and copying. A
 * test constructs a field from name, orders, flags, value and default, changes it through its
 * setters and reads the state back. Where the bytes in the file matter, WriteNum turns the value
 * or export variant into a byte array for comparison. Warnings go to the error stream, so a
 * CaptureStreams object has to exist before the call that may print one.
 */
#include "model/Fields.h"

#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

// Templates keep fields in vectors and copy them: every class is a value type.
static_assert(std::is_copy_constructible_v<FieldLink> && std::is_move_constructible_v<FieldLink>);
// A const or reference member added to one of these classes would delete its implicit assignment
// and stop the build here.
static_assert(std::is_copy_assignable_v<FieldDataBlob> && std::is_copy_assignable_v<FieldFlagSet32>);
static_assert(!std::is_copy_constructible_v<Field>, "copying through the base would slice");

TEST(Field, OrdersOffsetsAndVariants)
{
    // A single order counts for all five variants, while FieldOrders below gives one to each.
    FieldU32 single("count", 3, Visibility::Shown, Export::Value, 0, 0);
    for (int v = 0; v < 5; ++v) {
        EXPECT_EQ(single.orderFor(v), 3);
        EXPECT_EQ(single.offsetFor(v), -1);
    }
    // Only 0 to 4 are variants. Other numbers get the same -1 as an absent field instead of
    // reading past the five slots.
    for (int outside : {-1, 5, 1000}) {
        EXPECT_EQ(single.orderFor(outside), -1);
        EXPECT_EQ(single.offsetFor(outside), -1);
    }
    // 5 is one past the last variant and means that no layout has fixed the source yet, while the
    // current variant already starts at 1.
    EXPECT_EQ(single.getSourceFormatVersion(), 5);
    EXPECT_EQ(single.getFormatVersion(), 1);

    FieldU16 perVariant("flags", FieldOrders{4, -1, 5, 6, 7}, Visibility::Hidden, Export::Value, 0, 0);
    EXPECT_EQ(perVariant.orderFor(0), 4);
    EXPECT_EQ(perVariant.orderFor(1), -1);
    EXPECT_EQ(perVariant.orderFor(4), 7);
    EXPECT_FALSE(perVariant.visibleFlag());
    perVariant.visibleFlag() = true;
    EXPECT_TRUE(perVariant.visibleFlag());
}

TEST(Field, TheFirstLayoutFixesTheSourceVariant)
{
    FieldU32 field("size", 0, Visibility::Shown, Export::Value, 0, 0);
    field.setFormatVersion(2);
    // currentOffset() writes to the slot of the variant set last, so setFormatVersion() has to
    // come before it. Here 16 goes to variant 2 and, after the switch, 20 to variant 1.
    field.currentOffset() = 16;
    field.setFormatVersion(1);
    field.currentOffset() = 20;
    EXPECT_EQ(field.getFormatVersion(), 1);
    EXPECT_EQ(field.getSourceFormatVersion(), 2);
    EXPECT_EQ(field.offsetFor(2), 16);
    EXPECT_EQ(field.offsetFor(1), 20);
    EXPECT_EQ(field.offsetFor(0), -1);

    // Fills all five slots at once, so the 16 and the 20 set above are both replaced.
    field.setOffset(8);
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ(field.offsetFor(v), 8);

    // An unidentified variant has no slot among the five and must not write into one.
    field.setFormatVersion(5);
    // The write still needs somewhere to go; the 99 must not show up in the slots, which all hold
    // 8.
    field.currentOffset() = 99;
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ(field.offsetFor(v), 8);
}

TEST(Field, ValueVariantsHoldTheClassAlternativeAndWriteByteSizeBytes)
{
    // The coded fields get the addresses of these maps, so the maps are declared before the cases
    // and outlive them.
    const IdValueMap values{{1, 1}};
    const IdNameMap names{{1, "one"}};
    // The index is the position of the stored type in the value variant, so reordering its
    // alternatives breaks this table. Classes with different kinds can share one: 4 serves plain
    // 32-bit numbers, dates, flags, links, offsets and tags alike.
    struct Case { std::unique_ptr<Field> field; size_t index; FieldKind kind; uint32_t byteSize; };
    // Filled with push_back because an initializer list can only be copied from, and a unique_ptr
    // cannot be copied.
    std::vector<Case> cases;
    cases.push_back(
        {std::make_unique<FieldU8>("u8", 0, Visibility::Shown, Export::Value, 1, 0), 0, FieldKind::Number, 1});
    cases.push_back(
        {std::make_unique<FieldBool>("bool", 0, Visibility::Shown, Export::Value, 1, 0), 0, FieldKind::Bool, 1});
    cases.push_back(
        {std::make_unique<FieldTypeCode8>("tc8", 0, Visibility::Shown, Export::Value, 1, 0, &values, &names), 0,
         FieldKind::TypeCode, 1});
    cases.push_back(
        {std::make_unique<FieldS16>("s16", 0, Visibility::Shown, Export::Value, -1, 0), 1, FieldKind::Number, 2});
    cases.push_back(
        {std::make_unique<FieldU16>("u16", 0, Visibility::Shown, Export::Value, 1, 0), 2, FieldKind::Number, 2});
    cases.push_back(
        {std::make_unique<FieldSize16>("size16", 0, Visibility::Shown, Export::Value, 1, 0), 2, FieldKind::Number, 2});
    cases.push_back(
        {std::make_unique<FieldFlagSet16>("fs16", 0, Visibility::Shown, Export::Value, 1, 0, &values, &names), 2,
         FieldKind::Flags, 2});
    cases.push_back(
        {std::make_unique<FieldTypeCode16>("tc16", 0, Visibility::Shown, Export::Value, 1, 0, &values, &names), 2,
         FieldKind::TypeCode, 2});
    cases.push_back(
        {std::make_unique<FieldS32>("s32", 0, Visibility::Shown, Export::Value, -1, 0), 3, FieldKind::Number, 4});
    cases.push_back(
        {std::make_unique<FieldU32>("u32", 0, Visibility::Shown, Export::Value, 1, 0), 4, FieldKind::Number, 4});
    cases.push_back(
        {std::make_unique<FieldSize32>("size32", 0, Visibility::Shown, Export::Value, 1, 0), 4, FieldKind::Number, 4});
    // Takes 4 bytes like FieldDate32, in spite of the 24 in its name.
    cases.push_back(
        {std::make_unique<FieldDate24>("date24", 0, Visibility::Shown, Export::Value, 1, 0), 4, FieldKind::Date, 4});
    cases.push_back(
        {std::make_unique<FieldDate32>("date32", 0, Visibility::Shown, Export::Value, 1, 0), 4, FieldKind::Date, 4});
    cases.push_back(
        {std::make_unique<FieldFlagSet32>("fs32", 0, Visibility::Shown, Export::Value, 1, 0, &values, &names), 4,
         FieldKind::Flags, 4});
    cases.push_back(
        {std::make_unique<FieldTypeCode32>("tc32", 0, Visibility::Shown, Export::Value, 1, 0, &values, &names), 4,
         FieldKind::TypeCode, 4});
    cases.push_back(
        {std::make_unique<FieldLink>("link", 0, Visibility::Shown, Export::Value, 1, 0, 0), 4, FieldKind::Link, 4});
    cases.push_back(
        {std::make_unique<FieldOffset>("offset", 0, Visibility::Shown, Export::Value, 1, 0), 4, FieldKind::Offset, 4});
    cases.push_back(
        {std::make_unique<FieldTag>("tag", 0, Visibility::Shown, Export::Value, 1, 0, false), 4, FieldKind::Tag, 4});
    cases.push_back(
        {std::make_unique<FieldF32>("f32", 0, Visibility::Shown, Export::Value, 1.0f, 0.0f), 6, FieldKind::Number, 4});
    cases.push_back({std::make_unique<FieldChecksum>("checksum", 0, Visibility::Shown, Export::Value, 1, 0), 5,
                     FieldKind::Checksum, 8});
    // The fixed length 8 decides the byte size, not the three characters of the text.
    cases.push_back({std::make_unique<FieldString>("string", 0, Visibility::Shown, Export::Value, "abc", "", 8), 7,
                     FieldKind::String, 8});
    // The value is given empty, so the 5 bytes come from the size argument alone.
    cases.push_back(
        {std::make_unique<FieldPadding>("padding", 0, Visibility::Shown, Export::Value, ByteArray{}, ByteArray{}, 5), 9,
         FieldKind::Data, 5});
    cases.push_back(
        {std::make_unique<FieldDataBlob>("blob", 0, Visibility::Shown, Export::Value, ByteArray{}, ByteArray{}, 7), 9,
         FieldKind::Data, 7});
    for (const auto& c : cases) {
        const Field& field = *c.field;
        EXPECT_EQ(field.valueVariant().index(), c.index) << field.name();
        EXPECT_EQ(field.defaultVariant().index(), c.index) << field.name();
        EXPECT_EQ(field.kind(), c.kind) << field.name();
        EXPECT_EQ(field.byteSize(), c.byteSize) << field.name();
        ByteArray written;
        // The byte size is passed along so that a text shorter than its field is still written in
        // full width: "abc" gives 8 bytes.
        EXPECT_TRUE(WriteNum(written, field.valueVariant(), field.byteSize()));
        EXPECT_EQ(written.size(), c.byteSize) << field.name();
    }
}

TEST(Field, BaseAnswersOfTheOptionalOperations)
{
    FieldU32 plain("plain", 0, Visibility::Shown, Export::Value, 5, 0);
    EXPECT_EQ(plain.variableDataLength(), 0u);
    EXPECT_EQ(plain.readSize(), 0u);
    EXPECT_FALSE(plain.isLinkSet());
    EXPECT_FALSE(plain.useDefaultOnExport());
    EXPECT_EQ(plain.typeNames(), nullptr);
    EXPECT_EQ(plain.flagNames(), nullptr);
    bool called = false;
    // A field that is no link must ignore the resolver altogether, neither calling it nor touching
    // its value.
    plain.resolveLink([&](uint32_t) { called = true; return std::string(); });
    EXPECT_FALSE(called);
    EXPECT_EQ(plain.value(), 5u);

    const IdValueMap values{{1, 1}};
    const IdNameMap names{{1, "one"}};
    FieldTypeCode16 code("code", 0, Visibility::Shown, Export::Value, 0, 0, &values, &names);
    FieldFlagSet16 flags("flags", 0, Visibility::Shown, Export::Value, 0, 0, &values, &names);
    // The address is compared, so the field has to hand out the caller's own map. Type codes and
    // flag sets each answer one of the two calls and return null for the other, which lets a
    // caller tell them apart.
    EXPECT_EQ(code.typeNames(), &names);
    EXPECT_EQ(code.flagNames(), nullptr);
    EXPECT_EQ(flags.flagNames(), &names);
    EXPECT_EQ(flags.typeNames(), nullptr);
}

TEST(FieldOffset, UsesItsDefaultOnExportOnlyWhenSet)
{
    // The value read decides here; the default is 0 in both fields.
    EXPECT_FALSE(FieldOffset("offset", 0, Visibility::Shown, Export::Value, 0, 0).useDefaultOnExport());
    EXPECT_TRUE(FieldOffset("offset", 0, Visibility::Shown, Export::Value, 0x20, 0).useDefaultOnExport());
}

TEST(FieldLink, ResolvingKeepsTheIndexAndNamesOnlyLinksInUse)
{
    struct Case { uint32_t word; uint32_t index; bool isSet; bool looksUp; std::string text; };
    // The word holds the index in bits 8 to 31 and the in-use mark in bit 0. So (42 << 8) | 1 =
    // 10753 is index 42 in use, while 42 << 8 keeps its index but reads as unused. 0xFFFFFF01 has
    // the largest index that 24 bits can hold, which a signed shift would turn negative.
    const Case cases[] = {
        {(42u << 8) | 1, 42, true, true, "index #42 (target 42)"},
        {0, 0, false, false, "unused"},
        {42u << 8, 42, false, false, "unused"},
        {0xFFFFFF01, 0xFFFFFF, true, true, "index #16777215 (target 16777215)"},
        {(7u << 8) | 0xFF, 7, true, true, "index #7 (target 7)"}, // bits 1-7 are not the index
    };
    for (const auto& c : cases) {
        FieldLink link("link", 0, Visibility::Shown, Export::Value, c.word, 0, 0);
        std::vector<uint32_t> asked;
        // Recording each question shows that a link in use asks exactly once, with the shifted
        // index and not the whole word, and that an unused one does not ask.
        link.resolveLink([&](uint32_t index) { asked.push_back(index); return "target " + std::to_string(index); });
        EXPECT_EQ(link.value(), c.index) << c.word;
        EXPECT_EQ(link.isLinkSet(), c.isSet) << c.word;
        EXPECT_EQ(asked, c.looksUp ? std::vector<uint32_t>{c.index} : std::vector<uint32_t>{}) << c.word;
        EXPECT_EQ(link.toString(), c.text);
    }

    FieldLink missing("link", 0, Visibility::Shown, Export::Value, (3u << 8) | 1, 0, 0);
    // An empty answer from the resolver means that the target does not exist. The link stays in
    // use and keeps its index.
    missing.resolveLink([](uint32_t) { return std::string(); });
    EXPECT_EQ(missing.toString(), "index #3 (not found in file)");
    EXPECT_EQ(missing.targetName(), "");
}

TEST(FieldLink, CopiesKeepTheResolvedStateAndTheExportWord)
{
    FieldLink link("link", FieldOrders{0, 1, 2, 3, 4}, Visibility::Shown, Export::Value, (5u << 8) | 1, 0, 0);
    link.resolveLink([](uint32_t) { return std::string("gun"); });
    // The word to export is kept apart from the value: 2 * 256 + 1 = 0x0201 is written as 01 02 00
    // 00, lowest byte first, while value() stays at the index 5.
    link.exportValue() = 2 * 256 + 1;
    FieldLink copy = link;
    EXPECT_TRUE(copy.isLinkSet());
    EXPECT_EQ(copy.targetName(), "gun");
    EXPECT_EQ(copy.value(), 5u);
    ByteArray written;
    EXPECT_TRUE(WriteNum(written, copy.exportVariant()));
    EXPECT_EQ(written, (ByteArray{0x01, 0x02, 0x00, 0x00}));
}

TEST(FieldDataBlob, ReservedSizeIsCappedAndShapesTheValue)
{
    {
        CaptureStreams capture;
        // One byte above the cap. The three given bytes stay at the front and the rest of the
        // capped size is filled with zeros.
        FieldDataBlob blob("data", 2, Visibility::Shown, Export::Value, ByteArray{1, 2, 3}, ByteArray{}, 10000001);
        EXPECT_EQ(capture.err(), "Warning: FieldDataBlob::FieldDataBlob(..., int order) was asked to "
                                 "allocate 10000001 bytes of space. Capping to 10000000.\n");
        EXPECT_EQ(blob.reservedSize(), 10000000u);
        EXPECT_EQ(blob.readSize(), 10000000u);
        // Stops the test on a wrong size, because the lines below index into the value.
        ASSERT_EQ(blob.value().size(), 10000000u);
        EXPECT_EQ(blob.value()[2], 3);
        EXPECT_EQ(blob.value()[3], 0);
    }
    {
        CaptureStreams capture;
        // Exactly the cap is still allowed and prints nothing.
        FieldDataBlob blob("data", 2, Visibility::Shown, Export::Value, ByteArray{}, ByteArray{}, 10000000);
        EXPECT_EQ(capture.err(), "");
        EXPECT_EQ(blob.byteSize(), 10000000u);
        EXPECT_EQ(blob.variableDataLength(), 10000000u);
    }
    {
        CaptureStreams capture;
        // A value longer than the reserved size is cut: 4 bytes become 2.
        FieldDataBlob blob("data", 2, Visibility::Shown, Export::Value, ByteArray{1, 2, 3, 4}, ByteArray{}, 2);
        EXPECT_EQ(blob.value(), (ByteArray{1, 2}));
        blob.setReservedSize(20000000);
        EXPECT_EQ(capture.err(), "Warning: FieldDataBlob::setReservedSize() was asked to allocate "
                                 "20000000 bytes of space. Capping to 10000000.\n");
        EXPECT_EQ(blob.reservedSize(), 10000000u);
        // Setting a size does not keep the content: the value was {1, 2} at first and is all zeros
        // now. shrinkReservedSize() is the call that preserves the leading bytes.
        blob.setReservedSize(3);
        EXPECT_EQ(blob.value(), (ByteArray{0, 0, 0}));
    }
}

TEST(FieldDataBlob, ShrinkingOnlyEverCuts)
{
    ByteArray sixteen(16);
    for (size_t i = 0; i < sixteen.size(); ++i)
        sixteen[i] = static_cast<uint8_t>(i);
    FieldDataBlob blob("data", 0, Visibility::Shown, Export::Value, sixteen, ByteArray{}, 16);
    // A size above the present 16 is ignored, so this call can never grow the field; 8 then keeps
    // the first 8 bytes.
    blob.shrinkReservedSize(32);
    EXPECT_EQ(blob.reservedSize(), 16u);
    EXPECT_EQ(blob.value(), sixteen);
    blob.shrinkReservedSize(8);
    EXPECT_EQ(blob.reservedSize(), 8u);
    EXPECT_EQ(blob.value(), ByteArray(sixteen.begin(), sixteen.begin() + 8));
    EXPECT_EQ(blob.byteSize(), 8u);
}

TEST(FieldPadding, FixedSizeIsCappedWithTheAskersName)
{
    // Each case holds a function and not a finished field, since the warning is printed during
    // construction and has to fall inside the capture in the loop.
    struct Case { std::function<FieldPadding()> make; std::string asker; };
    const Case cases[] = {
        {[] { return FieldPadding("pad", 1, Visibility::Hidden, Export::Value, ByteArray{}, ByteArray{}, 1001); },
         "FieldPadding::FieldPadding(..., int order)"},
        {[] {
             return FieldPadding("pad", FieldOrders{1, 1, 1, 1, 1}, Visibility::Hidden, Export::Value, ByteArray{},
                                 ByteArray{}, 5000);
         },
         "FieldPadding::FieldPadding(..., array<> orders)"},
        {[] {
             // Starts with a size below the cap, so the warning comes from the setter and not from
             // the constructor.
             FieldPadding pad("pad", 1, Visibility::Hidden, Export::Value, ByteArray{}, ByteArray{}, 4);
             pad.setFixedSize(70000);
             return pad;
         },
         "FieldPadding::setFixedSize()"},
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        FieldPadding pad = c.make();
        // The text up to " was" names the asker and the ending gives the cap; the requested size
        // in between differs from case to case and is left out.
        EXPECT_EQ(capture.err().substr(0, capture.err().find(" was")), "Warning: " + c.asker);
        EXPECT_TRUE(capture.err().ends_with(" bytes of space. Capping to 1000.\n")) << capture.err();
        EXPECT_EQ(pad.fixedSize(), 1000u);
        EXPECT_EQ(pad.value(), ByteArray(1000, 0));
    }

    CaptureStreams capture;
    FieldPadding exact("pad", 1, Visibility::Hidden, Export::Value, ByteArray{7}, ByteArray{}, 1000);
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(exact.byteSize(), 1000u);
    EXPECT_EQ(exact.value()[0], 7);
    FieldPadding counted("pad", 1, Visibility::Hidden, Export::Value, ByteArray{}, ByteArray{}, 3);
    // The capture is still the one from above. Comparing the whole text proves that neither
    // constructor printed anything and that the setter warned once.
    counted.setFixedSize(1234);
    EXPECT_EQ(capture.err(), "Warning: FieldPadding::setFixedSize() was asked to allocate 1234 bytes "
                             "of space. Capping to 1000.\n");
}

TEST(FieldString, ByteSizeIsTheFixedLengthOrTheText)
{
    FieldString fixed("name", 0, Visibility::Shown, Export::Value, "abc", "", 32);
    EXPECT_EQ(fixed.byteSize(), 32u);
    // A fixed length of 0 means no fixed length, so the size follows the text. Any other length
    // wins over it, even the 2 below, which is shorter than the three characters.
    FieldString free("name", 0, Visibility::Shown, Export::Value, "abc", "", 0);
    EXPECT_EQ(free.byteSize(), 3u);
    free.setFixedLength(2);
    EXPECT_EQ(free.byteSize(), 2u);

    // A fixed-length string is written as exactly that many bytes.
    ByteArray written;
    EXPECT_TRUE(WriteNum(written, fixed.valueVariant(), fixed.byteSize()));
    EXPECT_EQ(written.size(), 32u);
}

TEST(FieldDataSpan, ByteSizeIsTheViewsLength)
{
    // Named and kept alive because the field gets only a view of these bytes.
    const ByteArray palette(1024, 0x11);
    EXPECT_EQ(FieldDataSpan("palette", 0, Visibility::Shown, Export::Value, ByteView(palette), ByteView()).byteSize(),
              1024u);
    EXPECT_EQ(FieldDataSpan("palette", 0, Visibility::Shown, Export::Value, ByteView(), ByteView()).byteSize(), 0u);
}

TEST(FieldTag, SetFromTextPacksInTheAskedOrder)
{
    struct Case { std::string text; bool leastFirst; ByteArray fileBytes; };
    // With leastFirst the first character goes into the lowest byte, so the file shows the text as
    // typed; without it the bytes come out reversed. Fewer than four characters give 0, and those
    // after the fourth are ignored. The bytes 0xFF and 0x80 would spill into their neighbours if
    // they were sign-extended. That literal is split because the hex escape would otherwise
    // swallow the a and b.
    const Case cases[] = {
        {"VR34", true, {'V', 'R', '3', '4'}},
        {"VR32", false, {'2', '3', 'R', 'V'}},
        {"VR3", true, {0, 0, 0, 0}},
        {"VR3", false, {0, 0, 0, 0}},
        {"TXMPextra", false, {'P', 'M', 'X', 'T'}},
        {std::string("\xFF\x80" "ab", 4), true, {0xFF, 0x80, 'a', 'b'}},
    };
    for (const auto& c : cases) {
        // Starts from a nonzero value, so that the text which is too short must actively reset it.
        FieldTag tag("tag", 0, Visibility::Shown, Export::Value, 0x12345678, 0, false);
        tag.setFromText(c.text, c.leastFirst);
        ByteArray written;
        WriteNum(written, tag.valueVariant());
        EXPECT_EQ(written, c.fileBytes) << c.text;
    }
}

TEST(CodedFields, MapsAreAttachedAndAnswerTheirLookups)
{
    const IdValueMap codes{{0, 0}, {1, 10}, {2, 20}};
    const IdNameMap names{{0, "none"}, {1, "ten"}, {2, "twenty"}};
    FieldTypeCode32 code("kind", 0, Visibility::Shown, Export::Value, 20, 0, nullptr, nullptr);
    // Without maps the lookup answers 0 instead of failing. With them the value 20 leads back to
    // id 2, and that id to its name.
    EXPECT_EQ(code.typeId(), 0);
    code.setValues(&codes);
    code.setNames(&names);
    EXPECT_EQ(code.typeId(), 2);
    EXPECT_EQ(code.toString(), "twenty");

    // Flag 2 covers two bits, and 0x4 has just one of them: 0x4 & 0x6 = 0x4 is not zero, so one
    // bit is enough. Flag 3 is not in the map and counts as not set.
    const IdValueMap bits{{1, 0x1}, {2, 0x6}};
    FieldFlagSet32 flags("flags", 0, Visibility::Shown, Export::Value, 0x4, 0, nullptr, nullptr);
    flags.setValues(&bits);
    EXPECT_FALSE(flags.testFlag(1));
    EXPECT_TRUE(flags.testFlag(2));
    EXPECT_FALSE(flags.testFlag(3));
}

TEST(FieldDate24, SetFromTextParses)
{
    FieldDate24 date("date", 0, Visibility::Shown, Export::Value, 5, 0);
    date.setFromText("2024/07/12");
    // The year is stored as its distance from 2000, above the month and the day.
    EXPECT_EQ(date.value(), (24u << 16) | (7u << 8) | 12u);
    EXPECT_EQ(date.toString(), "2024/07/12");
    // Only slashes are accepted as separators; other text sets the value to 0 and does not keep
    // the former date.
    date.setFromText("2024-07-12");
    EXPECT_EQ(date.value(), 0u);
}

TEST(FieldName, KeepsLiteralShortAndLongNamesThroughCopiesAndMoves)
{
    const std::string twelve = "font [12345]";
    const std::string thirteen = "font [123456]";
    const std::string longName(300, 'n');
    for (const std::string& text : {std::string("index"), std::string(), twelve, thirteen, longName}) {
        // Goes through the string_view constructor, which has to keep the text itself, unlike the
        // literal "level" below.
        FieldName name{std::string_view(text)};
        FieldName copy = name;
        FieldName moved = std::move(name);
        EXPECT_EQ(copy.view(), text);
        EXPECT_EQ(moved.view(), text);
        EXPECT_EQ(name.view(), ""); // NOLINT: a moved-from name is empty
        // The copy must still read the old text after moved is overwritten in the next line, so
        // the two may not depend on each other.
        copy = moved;
        moved = FieldName("level");
        EXPECT_EQ(copy.view(), text);
        EXPECT_EQ(moved.view(), "level");
    }
}
