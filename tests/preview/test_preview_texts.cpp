// The texts print commands put into report headers and footers.

#include "preview/ReportTexts.h"

#include <gtest/gtest.h>

using namespace rr::preview;

namespace {
struct TitleCase {
    int prefix;
    const char* name;
    int suffix;
    const char* title;
};
class CompanyTitles : public ::testing::TestWithParam<TitleCase> {};
} // namespace

TEST_P(CompanyTitles, LegalFormWordsAroundTheName)
{
    EXPECT_EQ(CompanyTitle(GetParam().prefix, GetParam().name, GetParam().suffix), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanyTitles,
                         ::testing::Values(TitleCase{1, "Alfa", 1, "S.C. Alfa S.R.L."},
                                           TitleCase{3, "Ion Pop", 0, "P.F.A. Ion Pop "},
                                           TitleCase{13, "Beta", 5, "Banca Beta S.C.A."},
                                           TitleCase{7, "Bloc 4", 2, "Asociatie locatari Bloc 4 S.A."},
                                           // "Altele" and codes beyond the lists print no word
                                           TitleCase{0, "Gama", 0, " Gama "},
                                           TitleCase{14, "Gama", 6, " Gama "},
                                           TitleCase{-1, "Gama", -1, " Gama "}));

TEST(ReportTexts, PeriodAndEditLine)
{
    EXPECT_EQ(PeriodText("Martie", 2024), "Martie - 2024");
    EXPECT_EQ(EditLine(24, 3), "Editat cu Pellicor Varnelt versiunea 24.3");
}
