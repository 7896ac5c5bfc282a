#pragma once
// The "Personal" menu (fEPersonal) behind the main window's button "Personal": decisions,
// contract addenda (one employee or several), the personnel file, the Ord.4/2017 statements
// and the certificates. Their windows come in later versions, so every command is shown
// disabled for now. F11 opens the per-employee window.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::data { class Tdm; }

namespace rr::personnel {

class TfEPersonal : public rr::MenuForm {
    Q_OBJECT
public:
    // dm: the company the commands will work on once their windows come.
    explicit TfEPersonal(rr::data::Tdm& dm, QWidget* parent = nullptr);

    // The per-employee window ("Cauta Salariat"), opened by F11.
    std::function<void()> openMeniuPersonal;
};

} // namespace rr::personnel
