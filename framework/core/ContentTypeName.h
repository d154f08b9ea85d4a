#pragma once
// The name under which a C++ type is known to content (its TypeRegistry name), for messages
// that must name a type the way content files do; the compiler's name when unregistered.
#include <string>
#include <typeindex>

namespace lh {

std::string ContentTypeName(std::type_index type);

}  // namespace lh
