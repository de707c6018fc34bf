// A texture animation: the frame timing, and links to the textures of the frames that follow
// the first (the first frame is the texture whose "TXAN link" names this instance).
#pragma once

#include "images/ImageSource.h"
#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TemplateTXMP;

// Textures of the same file, in frame order; the file owns them.
using FrameList = std::vector<const TemplateTXMP*>;

class TemplateTXAN : public Template, public ImageSource {
public:
    TemplateTXAN(std::string instanceName, int formatVersion);
    ~TemplateTXAN() override;
    void buildFixedWidthArray(uint32_t count) override;

    // The time of one frame in milliseconds, rounded to the nearest; a tick is 1/60 second and
    // 0 ticks count as 1.
    int getFrameDelayMs() const;
    // The textures that the links name, in link order; see walkTextureLinks.
    FrameList getAdditionalFrames(const std::vector<std::unique_ptr<Template>>& instances) const;
    // The textures that the links name, in link order. A link of 0 is passed over silently; one
    // that names no instance of the list, or an instance that is not a texture, is reported
    // under the operation's name and passed over.
    FrameList walkTextureLinks(const std::vector<std::unique_ptr<Template>>& instances,
                               std::string_view operation) const;

    // The linked textures are shown, and written, as an animation, or the only one as a still
    // image.
    std::string defaultExportName() const override;
    bool exportToPNG(const std::string& destination, const std::string& outputName,
                     const std::vector<std::unique_ptr<Template>>& instances) const override;
    void displayViaTerminal(int32_t kind, int32_t scale,
                            const std::vector<std::unique_ptr<Template>>& instances) const override;

    // The links, one per frame.
    size_t textureLinkCount() const { return textureLinks_ ? textureLinks_->size() : 0; }
    const FieldLink& textureLink(size_t i) const;

private:
    FieldStore store_;
    FieldStore textureLinkStore_;
    const FieldBlock* textureLinks_ = nullptr;

public:
    FieldU16& ticksPerFrame;
};
