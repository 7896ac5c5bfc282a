#include "personnel/PersonnelForms.h"

namespace rr::personnel {

PersonnelForms& personnelForms()
{
    static PersonnelForms forms;
    return forms;
}

} // namespace rr::personnel
