#include "personnel/TfEPersonal.h"

#include "controls/TVeskoButton.h"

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
    addButton("D", "Modificari salariu 2017-2018", {});
    onF11 = [this] {
        if (openMeniuPersonal) openMeniuPersonal();
    };
}

void TfEPersonal::openersChanged()
{
    auto wire = [this](const char* key, const std::function<void()>& open) {
        setAction(button(key), open ? std::function<void()>([open] { open(); }) : std::function<void()>());
    };
    wire("6", openers.decizii);
    wire("7", openers.acteAditionale);
    wire("9", openers.acteAditionaleMultiple);
    wire("A", openers.fisaPersonal);
    wire("B", openers.declaratii);
    wire("C", openers.adeverinte);
    wire("D", openers.modificari2018);
}

} // namespace rr::personnel
