// Text formatting for the whole tool. The standard library's <format> is not available on every
// compiler we build with, so {fmt} stands in for it; switching is the one alias below.
#pragma once

#include <fmt/format.h>

namespace txt = fmt;
