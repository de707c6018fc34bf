// The memory that the templates of one file may take while it loads, all together: their
// fields, the elements of their arrays and the bytes they copy. Many instances may read the
// same bytes of a file, so what they make is bounded by what the file and its companion files
// hold: a fixed multiple of those bytes, plus an allowance that small files need. Beyond that
// limit, the one largest instance of the file may take as much as an instance at the safety
// caps of its arrays makes, so that such an instance loads from a file of any size.
#pragma once

#include <cstdint>
#include <limits>

class Field;
class Template;

class LoadBudget {
public:
    // Fields take a hundred bytes or so each, and a dense record makes one of every byte or two
    // (a keyframe of seven bytes becomes four fields, about 80 times its bytes); a level also
    // holds textures and sounds, which take their own size. The multiple leaves real levels far
    // inside the budget.
    static constexpr uint64_t kBytesMultiple = 128;
    static constexpr uint64_t kAllowance = uint64_t{64} << 20;
    // What a template asks for each field that it is about to make: the largest field object,
    // a name on the heap and its places in the field lists. Texts and bytes are asked for apart.
    static const uint64_t kNewFieldBytes;
    // Room for one instance at the caps: a fixed-width array of the most elements of three
    // fields (points, vectors), with 32 MiB beside it for the rest of a small file. Placed-object
    // lists at their caps make far fewer fields. Arrays of five fields an element (particles,
    // impacts) at their cap take more memory than a small file may make; they load from files
    // whose own size leaves room for them.
    static const uint64_t kInstanceAllowance;

    // Without input bytes there is no limit (a template read outside a load).
    LoadBudget() = default;
    explicit LoadBudget(uint64_t inputBytes);

    uint64_t limit() const { return limit_; }
    // The most that all instances together may take: the limit, or the room for one instance
    // at the caps when that is more.
    uint64_t capacity() const;
    uint64_t used() const { return used_; }
    bool exceeded() const { return exceeded_; }

    // Room for memory that the current instance is about to take. False, and the budget is
    // exceeded, when it would pass the limit; nothing is reserved then.
    bool reserve(uint64_t bytes);
    // Ends the current instance: what it holds takes the place of what it reserved. False
    // when the budget is exceeded.
    bool settle(uint64_t heldBytes);

    // The heap block that an allocation of size bytes takes: the usual heap adds a word of its
    // own to each block and rounds to 16 bytes, 32 at least.
    static constexpr uint64_t AllocationBytes(uint64_t size)
    {
        constexpr uint64_t header = 8, granule = 16, smallest = 32;
        if (size > std::numeric_limits<uint64_t>::max() - header - granule)
            return std::numeric_limits<uint64_t>::max();
        const uint64_t block = (size + header + granule - 1) / granule * granule;
        return block < smallest ? smallest : block;
    }
    // What a field takes: its object and the heap memory of its name, value and default.
    static uint64_t FieldBytes(const Field& field);
    // What a template takes: its object, texts, field lists and listed fields.
    static uint64_t TemplateBytes(const Template& instance);

private:
    // Whether an instance of that many bytes fits beside those used: everything but the largest
    // instance within the limit, that one within the instance allowance, and all within the
    // capacity.
    bool admits(uint64_t instanceBytes) const;

    uint64_t limit_ = std::numeric_limits<uint64_t>::max();
    uint64_t used_ = 0;
    uint64_t reserved_ = 0;
    uint64_t largest_ = 0;
    bool exceeded_ = false;
};
