// The fixed-width arrays of the catalogue, one class per tag, each made from its row of one
// table: indexes, points, texture coordinates and vectors of a geometry; animation collections;
// the geometry, hierarchy, textures and offsets of the parts of a body; aiming screen
// collections; and a character's particles and impacts.
#pragma once

#include "templates/FixedWidthArray.h"

#include <memory>
#include <string>

// 32-bit indexes: the triangle strips and normal indexes of a geometry.
class TemplateIDXA : public FixedWidthArray { public: TemplateIDXA(std::string instanceName, int formatVersion); };
// Texture coordinates (u, v), one pair per vertex, then bytes the game fills at run time.
class TemplateTXCA : public FixedWidthArray { public: TemplateTXCA(std::string instanceName, int formatVersion); };
// Vectors: the vertex and face normals of a geometry.
class TemplateVCRA : public FixedWidthArray { public: TemplateVCRA(std::string instanceName, int formatVersion); };
// A weighted list of animation links, and a link to another collection.
class TemplateTRAC : public FixedWidthArray { public: TemplateTRAC(std::string instanceName, int formatVersion); };
// The geometry of each part of a body.
class TemplateTRGA : public FixedWidthArray { public: TemplateTRGA(std::string instanceName, int formatVersion); };
// For each part of a body, its parent, first child and next sibling as body-part codes.
class TemplateTRIA : public FixedWidthArray { public: TemplateTRIA(std::string instanceName, int formatVersion); };
// The texture of each part of a body.
class TemplateTRMA : public FixedWidthArray { public: TemplateTRMA(std::string instanceName, int formatVersion); };
// A collection of aiming screens.
class TemplateTRSC : public FixedWidthArray { public: TemplateTRSC(std::string instanceName, int formatVersion); };
// Where each part of a body sits relative to its parent.
class TemplateTRTA : public FixedWidthArray { public: TemplateTRTA(std::string instanceName, int formatVersion); };
// A character's particles: a name, the particle class it is made from and its body part.
class TemplateONCP : public FixedWidthArray { public: TemplateONCP(std::string instanceName, int formatVersion); };
// A character's impacts: a name, the impact type it stands for and a modifier.
class TemplateONIA : public FixedWidthArray { public: TemplateONIA(std::string instanceName, int formatVersion); };

// Points (the vertices of a geometry) after their bounding box and sphere. Some packets carry
// dead space after the points, which is kept and shown.
class TemplatePNTA : public FixedWidthArray {
public:
    TemplatePNTA(std::string instanceName, int formatVersion);
    void readTrailingData(ByteView packet) override;

    // Dead space beyond this is not believed; the padding keeps even less.
    static constexpr uint32_t deadSpaceLimit = 2000;
};
