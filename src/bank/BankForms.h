#pragma once
// The long-lived forms of the bank cards: the cards menu, the card fill, the card amounts person
// by person and the bank report window, created once at start-up after the modules menu, which gets its "Carduri" opener here.

namespace rr::bank {

class TfCarduri;
class TfCeTransfera;
class TfCareLaBanca;
class TfTransferPeCard;
class TfCeTransferaAlteSume;

struct BankForms {
    TfCarduri* fCarduri = nullptr;
    TfCeTransfera* fCeTransfera = nullptr;
    TfCareLaBanca* fCareLaBanca = nullptr;
    TfCeTransferaAlteSume* fCeTransferaAlteSume = nullptr;
    TfTransferPeCard* fTransferPeCard = nullptr;
};
BankForms& bankForms();

void RegisterBankForms();

} // namespace rr::bank
