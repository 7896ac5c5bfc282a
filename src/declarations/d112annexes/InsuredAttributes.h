#pragma once
// The insured persons' part of the saved declaration as rows of `dec112asigurat`, the rows the
// insured persons' annex prints from 2019 on. Per person (each direct `asigurat` child of the
// root, in document order): one row per attribute of the person, the person's marker row
// (key, "asigurat", "asigurat", "...") just before its `idAsig`; then per direct child section
// its marker row (key, "asigurat", section, "...") and one row per attribute of the section.
// The key is the person's `idAsig` ("0" without one); deeper elements are not read.
//
// The rows go in one COPY (the values as data, never as SQL text) in the caller's transaction,
// after a lock of the table that the transaction holds until the rows are read: two
// workstations viewing at once each read back their own file, the second waiting for the
// first.

#include "declarations/d112annexes/EmployerAttributes.h"

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace rr::data { class Connection; }

namespace rr::declarations::d112annexes {

// Which persons the view lists.
enum class LeaveFilter { All, WithoutMedicalLeave, OnlyMedicalLeave };

struct InsuredRowsWritten {
    long long rows = 0;
    bool chosenFound = false; // the chosen person (by CNP) was in the file
};

// Empties dec112asigurat and writes the rows of every person, or, with `chosenCnp`, only the
// rows of the first person whose `cnpAsig` is exactly that text (the persons after it are not
// read; without a match the table holds the last person's rows, as a walk person by person
// leaves it).
InsuredRowsWritten WriteInsuredAttributeRows(rr::data::Connection& db, const std::string& prefix, pugi::xml_node root,
                                             const std::optional<std::string>& chosenCnp = std::nullopt);

// The view's query over dec112asigurat: the caption (`def`, from public.dec112atribute, the
// greatest version not above the declaration's; the last entered among equals) then every
// column of the table, in id order; the version is its one bound value. The captions are
// chosen once and joined to the rows.
BoundSql InsuredViewQuery(const std::string& prefix, LeaveFilter filter, int version);

} // namespace rr::declarations::d112annexes
