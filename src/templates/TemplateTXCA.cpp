#include "templates/TemplateTXCA.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {
    {"u coordinate [", true},
    {"v coordinate [", true},
};

} // namespace

// The same record in every variant: 20 bytes of padding and the count, then 8-byte elements
// from byte 32 on, then the runtime bytes, which the export writes as zeros.
TemplateTXCA::TemplateTXCA(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("TXCA", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterHeaderFields),
      header(*this, 20, "texture coord count"),
      runtimeCoords("runtime coords", 1000000, true, false, ByteArray{}, ByteArray(runtimeCoordsSize, 0),
                    runtimeCoordsSize)
{
}

TemplateTXCA::~TemplateTXCA() = default;

void TemplateTXCA::buildFixedWidthArray(uint32_t count)
{
    FixedWidthArrayTemplate::buildFixedWidthArray(count);
    // The runtime bytes follow the last element, whatever the count.
    mainFields.push_back(&runtimeCoords);
}

std::unique_ptr<Template> createTemplateTXCA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTXCA>(instanceName, formatVersion);
}
