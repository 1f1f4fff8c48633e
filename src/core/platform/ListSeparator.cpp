#include "core/platform/ListSeparator.h"

#include <locale>
#include <stdexcept>

namespace quorint {

char ListSeparator::regional() {
    try {
        const std::locale user("");
        return forDecimalMark(std::use_facet<std::numpunct<char>>(user).decimal_point());
    } catch (const std::runtime_error&) {
        // A locale the system does not have: the C rules, "." as decimal mark.
        return forDecimalMark('.');
    }
}

}  // namespace quorint
