// A list of placed objects (BINA sub-tag "OBJC"): the 12-byte list header, the names of the
// object flags, the head that every object shares and the scheme by which the class of each
// object kind names and orders the fields of its objects. Read as a plain list, only the
// header is shown.
#pragma once

#include "templates/TemplateBINA.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// The names of the bits of "object flags [i]", shared by every list.
const ValueMaps& ObjectFlagMaps();

// The size word (k = 0) and the 36-byte head (k = 1 to 9) of every object. Object i takes the
// orders base + start(i) + k, and the body of its kind follows from k = 10.
inline constexpr FieldRow kObjectHeadRows[] = {
    {FieldClass::U32, "next object size [", InAll(0)},
    {FieldClass::Tag, "OBJC subtype [", InAll(1)},
    {FieldClass::U32, "object ID [", InAll(2)},
    {FieldClass::FlagSet32, "object flags [", InAll(3), 0, Export::Value, ObjectFlagMaps},
    {FieldClass::F32, "position X [", InAll(4)},
    {FieldClass::F32, "position Y [", InAll(5)},
    {FieldClass::F32, "position Z [", InAll(6)},
    {FieldClass::F32, "rotation X [", InAll(7)},
    {FieldClass::F32, "rotation Y [", InAll(8)},
    {FieldClass::F32, "rotation Z [", InAll(9)},
};

// The record of an object kind: the size word and the head, then the body's rows.
template <size_t N>
consteval auto ObjectRecord(const FieldRow (&body)[N])
{
    return JoinRows(kObjectHeadRows, body);
}

class TemplateBINA_OBJC : public TemplateBINA {
public:
    TemplateBINA_OBJC(std::string tagPath, std::string instanceName, int formatVersion);
    ~TemplateBINA_OBJC() override;

protected:
    // The first order of object 0: one past the number of aux fields before any object.
    int32_t objectListBase() const;
    // The word that ends the list, "next object size [end]", at the order, as a part of a build.
    static RecordPart ObjectListEnd(int32_t order);

    // Makes count objects of one record, object i from the order base + ordersPerObject i, and
    // the end word after them, in one build appended to auxFields.
    bool buildObjectList(std::span<const FieldRow> record, uint32_t count, int32_t ordersPerObject);
    // Makes the fields of the parts, which end with the end word, in one build appended to
    // auxFields. Once per list: false, making nothing, when the list has its objects already.
    bool buildObjectList(std::span<const RecordPart> parts);

private:
    bool objectsBuilt_ = false;
};
