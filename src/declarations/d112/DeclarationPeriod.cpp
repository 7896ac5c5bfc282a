#include "declarations/d112/DeclarationPeriod.h"

namespace rr::declarations::d112 {

Period Period::back(int k) const
{
    int m = month - k, y = year;
    while (m < 1) {
        m += 12;
        --y;
    }
    return {m, y};
}

const std::vector<TemplateRow>& TemplateTable()
{
    static const std::vector<TemplateRow> rows = {
        {2020, 1, "DecUnicaV6.xml", "mfp:anaf:dgti:declaratie_unica:declaratie:v6"},
        {2019, 7, "DecUnicaV5.xml", "mfp:anaf:dgti:declaratie_unica:declaratie:v5"},
        {2019, 4, "DecUnicaV4.xml", "mfp:anaf:dgti:declaratie_unica:declaratie:v4"},
        {2018, 1, "DecUnicaV3.xml", "mfp:anaf:dgti:declaratie_unica:declaratie:v3"},
        {2014, 1, "DecUnicaV2.xml", "mfp:anaf:dgti:declaratie_unica:declaratie:v2"},
        {0, 1, "DecUnicaV1.xml", "mfp:anaf:dgti:declaratie_unica:declaratie:v1"},
    };
    return rows;
}

const TemplateRow& TemplateFor(const Period& period)
{
    for (const TemplateRow& row : TemplateTable())
        if (period.from(row.fromYear, row.fromMonth)) return row;
    return TemplateTable().back();
}

} // namespace rr::declarations::d112
