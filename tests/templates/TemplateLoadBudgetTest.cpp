// Templates ask the load budget before they make their large parts: the raw-data sections of
// animations, placed objects, the elements of fixed-width arrays and data blobs. Without room
// they make none of it.
#include "model/CreateFunctions.h"
#include "templates/TemplateBINA_OBJC_CHAR.h"
#include "templates/TemplateBINA_OBJC_CMBT.h"
#include "model/TemplateCatchAll.h"
#include "templates/TemplateIDXA.h"

#include "fixtures/SharedBytesLevels.h"
#include "support/CaptureStreams.h"
#include "templates/AnimationFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct Case {
    const char* what;
    std::function<std::unique_ptr<Template>()> make;
    FixtureBytes packet; // after its 8-byte header
    FixtureBytes pool; // its raw data, when it has some
    // How much of its large part it made: fields, or bytes of a blob.
    std::function<size_t(const Template&)> made;
};

// A packet with its 8-byte instance header.
FixtureBytes WithHeader(const FixtureBytes& data)
{
    Bytes b;
    b.u32(0).u32(1).append(data);
    return b.data;
}

FixtureBytes ContainerPacket(const FixtureBytes& list)
{
    Bytes b;
    b.u32(static_cast<uint32_t>(list.size() - kSharedDataAt)).u32(kSharedDataAt);
    return b.data;
}

// The aux fields after the three of a list header.
size_t PlacedObjectFields(const Template& t)
{
    return t.auxFields.size() - 3;
}

size_t Elements(const Template& t)
{
    size_t count = 0;
    for (const Field* field : t.mainFields)
        count += field->name().starts_with("index [");
    return count;
}

// Reads the template's data as the loader does, against the budget.
std::unique_ptr<Template> ReadWith(const Case& c, LoadBudget& budget)
{
    std::unique_ptr<Template> t = c.make();
    t->loadBudget = &budget;
    const CaptureStreams quiet;
    t->readInstanceData(WithHeader(c.packet));
    if (t->hasRawData)
        t->readRawData(c.pool);
    t->loadBudget = nullptr;
    return t;
}

} // namespace

TEST(TemplateLoadBudget, WithoutRoomATemplateMakesNoneOfItsLargeParts)
{
    const SmallAnimation animation = MakeSmallAnimation(false);
    const FixtureBytes characters = FilledObjectList("CHAR", 544, 3);
    const FixtureBytes profiles = FilledObjectList("CMBT", 180, 3);
    Bytes indexes;
    indexes.zeros(20).u32(100).zeros(400);
    const Case cases[] = {
        {"animation raw-data sections", [] { return createTemplateTRAM("TRAMsmall", 1); },
         AnimationPacket(kPC10, animation.header), animation.raw.data,
         [](const Template& t) { return t.auxFields.size(); }},
        {"characters", [] { return createTemplateBINA_OBJC_CHAR("characters", 1); }, ContainerPacket(characters),
         characters, PlacedObjectFields},
        {"combat profiles", [] { return createTemplateBINA_OBJC_CMBT("profiles", 1); }, ContainerPacket(profiles),
         profiles, PlacedObjectFields},
        {"index array elements", [] { return createTemplateIDXA("IDXAindexes", 1); }, indexes.data, {}, Elements},
        {"data blob", [] { return std::make_unique<TemplateCatchAll>("ABNA", "ABNAbytes", 1); },
         FixtureBytes(1000, 7), {}, [](const Template& t) -> size_t { return t.mainFields.back()->byteSize(); }},
    };
    for (const Case& c : cases) {
        LoadBudget roomy(0);
        EXPECT_GT(c.made(*ReadWith(c, roomy)), 0u) << c.what;
        EXPECT_FALSE(roomy.exceeded()) << c.what;

        // Room for a hundred bytes: not even one field.
        LoadBudget tight(0);
        tight.settle(tight.capacity() - 100);
        EXPECT_EQ(c.made(*ReadWith(c, tight)), 0u) << c.what;
        EXPECT_TRUE(tight.exceeded()) << c.what;
        // What was refused never counts as used.
        EXPECT_EQ(tight.used(), tight.capacity() - 100) << c.what;
    }
}
