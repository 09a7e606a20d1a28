#pragma once
// The orders the Word reports sort their change rows by: a whole-number text field, greater or
// less first (a text that is not a whole number reads 0; strict orderings for stable sorts).
// Shared by the report queries and both report builders.
#include "common/RatioText.h"

#include <QString>

namespace reportorder {

template <typename Row, QString Row::*field>
bool greater(const Row &a, const Row &b)
{
    return parseIntegerText(a.*field) > parseIntegerText(b.*field);
}

template <typename Row, QString Row::*field>
bool less(const Row &a, const Row &b)
{
    return parseIntegerText(a.*field) < parseIntegerText(b.*field);
}

} // namespace reportorder
