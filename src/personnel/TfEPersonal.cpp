#include "personnel/TfEPersonal.h"

namespace rr::personnel {

TfEPersonal::TfEPersonal(rr::data::Tdm&, QWidget* parent) : MenuForm("Personal", 3, parent)
{
    setObjectName("fEPersonal");
    addButton("6", "Decizii", {});
    addButton("7", "Acte aditionale", {});
    addButton("9", "Acte aditionale multiple", {});
    addButton("A", "Fisa personal", {});
    addButton("B", "Declaratii Ord.4/2017", {});
    addButton("C", "Adeverinte", {});
    onF11 = [this] {
        if (openMeniuPersonal) openMeniuPersonal();
    };
}

} // namespace rr::personnel
