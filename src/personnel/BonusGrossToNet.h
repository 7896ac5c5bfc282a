#pragma once
// The gross-to-net of a bonus paid on its own (the bonus window, the bonus run paid with the
// advance): the employee's unemployment, pension and health contributions of the gross bonus,
// each at least 1 leu when the person pays it and the bonus is positive, then the income tax
// on what is left, and the net. Whole lei, halves away from zero. No widget code.

#include "ground/Decimal.h"

namespace rr::personnel {

struct BonusSwitches {
    bool platestesomaj = false, platestecas = false, platestecass = false, platesteimpozit = false;
};

struct BonusPercents {
    rr::Decimal somaj, cas, cass, impozit;   // procentsomajangajat, procentcasangajat, ...
};

struct BonusNet {
    rr::Decimal primabruta, prima_somaj, prima_cas, prima_sanatate, prima_impozit, primaneta;
};

// percent % of amount, made whole lei (halves away from zero) from the exact product.
rr::Decimal WholeLeiOfPercent(rr::Decimal percent, rr::Decimal amount);

// primabruta is made whole first; the contributions use the whole gross.
BonusNet ComputeBonusNet(rr::Decimal primabruta, const BonusSwitches& who, const BonusPercents& rates);

} // namespace rr::personnel
