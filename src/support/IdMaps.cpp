/*
 * Turns a table of rows into ordered maps keyed by id.
 */
#include "support/IdMaps.h"

// emplace keeps the first row when an id occurs twice.
IdValueMap MakeIdValueMap(std::span<const IdRow> rows)
{
    IdValueMap values;
    for (const IdRow& row : rows)
        values.emplace(row.id, row.value);
    return values;
}

IdNameMap MakeIdNameMap(std::span<const IdRow> rows)
{
    IdNameMap names;
    for (const IdRow& row : rows)
        names.emplace(row.id, row.name);
    return names;
}

ValueMaps MakeValueMaps(std::span<const IdRow> rows)
{
    return {MakeIdValueMap(rows), MakeIdNameMap(rows)};
}
