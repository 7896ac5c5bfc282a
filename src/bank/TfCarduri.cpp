#include "bank/TfCarduri.h"

namespace rr::bank {

TfCarduri::TfCarduri(Openers o, QWidget* parent) : MenuForm("Carduri", 2, parent)
{
    setObjectName("fCarduri");
    addButton("1", "Banci", o.banci);
    addButton("2", "Transfer/Anulare sume", o.transfer);
    addButton("3", "Modificare sume card", o.modificare);
    addButton("4", "Raportari banca", o.raportari);
}

void TfCarduri::setModificareOpener(std::function<void()> opener) { setAction(button("3"), std::move(opener)); }

} // namespace rr::bank
