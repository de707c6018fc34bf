/*
 * Feeds raw packets to a catch-all template and checks that it splits them into an index, a level
 * and one blob with everything after the 8-byte header. A packet shorter than the header is
 * refused with an error before the index gets an offset. Stderr is captured so that messages can
 * be compared word for word.
 */
#include "model/TemplateCatchAll.h"
#include "support/CaptureStreams.h"
#include "fixtures/TemplateFields.h"

#include <gtest/gtest.h>

TEST(TemplateCatchAll, KeepsThePacketAfterItsHeaderAsOneBlob)
{
    struct Case { size_t size; size_t blob; };
    for (const Case& c : {Case{8, 0}, Case{9, 1}, Case{40, 32}}) {
        TemplateCatchAll t("ABNA", "thing", 1);
        ByteArray packet(c.size);
        // Filling starts past the header, so each blob byte equals its packet offset: for size 40
        // the blob runs from 8 to 39.
        for (size_t i = 8; i < c.size; ++i)
            packet[i] = static_cast<uint8_t>(i);
        packet[1] = 0x12; // index 0x1200 >> 8
        packet[7] = 0x0A; // level 0x0A000000 >> 25
        CaptureStreams capture;
        t.readInstanceData(packet);
        EXPECT_EQ(capture.err(), "") << c.size;
        EXPECT_EQ(t.index.value(), 0x12u);
        EXPECT_EQ(t.level.value(), 5u);
        ASSERT_EQ(BlobBytesOf(t.dataBlob).size(), c.blob);
        if (c.blob > 0) {
            EXPECT_EQ(BlobBytesOf(t.dataBlob).front(), 8);
            EXPECT_EQ(BlobBytesOf(t.dataBlob).back(), static_cast<uint8_t>(c.size - 1));
        }
        EXPECT_EQ(t.getMainSize(), c.size);
    }
}

TEST(TemplateCatchAll, RefusesAPacketShorterThanTheHeader)
{
    TemplateCatchAll t("ABNA", "thing", 1);
    ByteArray packet = {1, 2, 3, 4, 5, 6, 7};
    CaptureStreams capture;
    t.readInstanceData(packet);
    EXPECT_EQ(capture.err(), "Error: Data packet received for processing is smaller (7) than the instance header size.\n");
    EXPECT_EQ(t.index.value(), 0u);
    EXPECT_EQ(t.index.currentOffset(), -1); // nothing was laid out or read
}

TEST(TemplateCatchAll, IsAPlainTemplateWithoutCapabilities)
{
    TemplateCatchAll t("SNDD", "sound", 0);
    EXPECT_EQ(t.tagPath, "SNDD");
    EXPECT_FALSE(t.hasLinks || t.hasRawData || t.hasPaletteData || t.hasSoundData || t.certified);
    // Asserted first, because entry 2 is read next.
    ASSERT_EQ(t.mainFields.size(), 3u);
    EXPECT_EQ(t.mainFields[2]->name(), "data blob");
}
