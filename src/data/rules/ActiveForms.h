#pragma once
// The forms that the record rules refresh, known by name, without any window code. The window
// layer joins each long-lived form when it creates it (with a handler that answers for the
// form) and tells which form is the application's active form, the one with the keyboard focus.
// A rule refreshes only the active form; a rule that needs a form which never joined does
// nothing for it.
//
// Each rule keeps its own fixed list of forms in priority order and asks firstActive() of it:
// the same form stands at different places in different rules (the pay-rights form is first
// in the pay-line refresh and a stop in the employee refresh), so the order belongs to the
// rule, not to the form.
//
// A handler is asked by member name: a component's property ("Edit1.Text", "Panel3.Visible")
// is set when one argument comes and read when none does; any other name is a method of the
// form. Members the rules use:
//   fPontajSalarizare  ShowMedicalLeaveSummary; Label73.Visible, DBEdit61.Visible
//   fConcediiMedicale  Open (read: the form is shown)
//   fCV                poza.LoadFromFile (the path of a picture file, read during the call),
//                      poza.Clear
//   fTichete           LoadTicketSeries (the pay line's id, null when the employee has none)
//   fMeniuPersonal     Edit1.Text
//   fOreSporuri        gasitSpor; DBEdit1.Visible, DBEdit2.Visible, DBEdit3.Visible
//   fActualizareSectii cb1.Visible
//   fdda               Panel2.Enabled (read), Panel3.Visible, ApplyIncomeType
//   fAlteSume          jxbf2.Enabled, jxbf3.Enabled, Panel3.Visible, DBEdit3..DBEdit6.Visible,
//                      Label8..Label11.Visible, DBCheckBox1.Visible
//   fdetasati          ShowDetachmentPanel (called whether or not the form is in front)
//   fPontajPrezenta    CheckBox1.Checked, ManualDayEdit, dbg1.Col (read); RecalcArmed (read, set)
//   fBrask             Label5.Caption, Label6.Caption, Edit1.Text, jxfc.Enabled, jxff.Enabled,
//                      jxfm.Enabled (the report module's scroll rules of compartments and teams)
// Every other form named by the rules is only tested for being active.

#include "data/Value.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rr::data {

class ActiveForms {
public:
    using Handler = std::function<Value(const std::string& member, const std::vector<Value>& args)>;

    // A form joins when it is created and leaves when it is destroyed.
    void join(const std::string& form, Handler handler = {});
    void leave(const std::string& form);
    bool joined(std::string_view form) const;

    // The window layer's report of the focus: the active form's name, "" when none of ours.
    void setActive(std::string form) { active_ = std::move(form); }
    const std::string& active() const { return active_; }
    bool isActive(std::string_view form) const { return !active_.empty() && active_ == form; }
    // The first form of a rule's list that is active, "" when none is.
    std::string_view firstActive(std::initializer_list<std::string_view> forms) const;

    // Asks a joined form; a form that never joined, or has no handler, answers null.
    Value call(std::string_view form, const std::string& member, std::vector<Value> args = {}) const;
    // The same, read as a switch (a null or unknown answer is false).
    bool ask(std::string_view form, const std::string& member) const;

    // Forgets every form and the focus (the end of the program, and between tests).
    void clear();

private:
    std::map<std::string, Handler, std::less<>> forms_;
    std::string active_;
};

// The program's one registry.
ActiveForms& activeForms();

// A value read as a switch or a number: booleans, whole numbers, numeric texts; null is false / 0.
bool valueIsTrue(const Value& v);
long long valueAsInteger(const Value& v);

} // namespace rr::data
