// Resource captions: every published text of a component and of everything it owns that reads "#"
// followed by a decimal number is replaced by the resource string of that number.
#pragma once

#include "kit/forms/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace kestrune {

// The id of a resource caption ("#16000" gives 16000); nullopt for any other text.
std::optional<unsigned> ResourceCaptionId(const std::string& text);

// Replaces the resource captions of root and, depth first in each owner's order, of every component it
// owns. A lookup that gives an empty text leaves the caption as it was. The lookup defaults to the
// resource library's strings.
void LoadStringProperties(kit::forms::Component& root,
                          const std::function<std::string(unsigned id)>& lookup = nullptr);

}  // namespace kestrune
