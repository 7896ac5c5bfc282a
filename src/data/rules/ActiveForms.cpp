#include "data/rules/ActiveForms.h"

#include <charconv>

namespace rr::data {

void ActiveForms::join(const std::string& form, Handler handler) { forms_[form] = std::move(handler); }

void ActiveForms::leave(const std::string& form)
{
    forms_.erase(form);
    if (active_ == form) active_.clear();
}

bool ActiveForms::joined(std::string_view form) const { return forms_.find(form) != forms_.end(); }

std::string_view ActiveForms::firstActive(std::initializer_list<std::string_view> forms) const
{
    for (std::string_view f : forms)
        if (isActive(f)) return f;
    return {};
}

Value ActiveForms::call(std::string_view form, const std::string& member, std::vector<Value> args) const
{
    auto it = forms_.find(form);
    if (it == forms_.end() || !it->second) return Value();
    // A copy: the form may leave while it answers.
    Handler h = it->second;
    return h(member, args);
}

bool ActiveForms::ask(std::string_view form, const std::string& member) const { return valueIsTrue(call(form, member)); }

void ActiveForms::clear()
{
    forms_.clear();
    active_.clear();
}

ActiveForms& activeForms()
{
    static ActiveForms registry;
    return registry;
}

long long valueAsInteger(const Value& v)
{
    const auto& s = v.storage();
    if (auto* b = std::get_if<bool>(&s)) return *b ? 1 : 0;
    if (auto* i = std::get_if<std::int64_t>(&s)) return *i;
    if (auto* d = std::get_if<double>(&s)) return (long long)*d;
    if (auto* m = std::get_if<rr::Decimal>(&s)) return m->raw() / rr::Decimal::kOne;
    if (auto* t = std::get_if<std::string>(&s)) {
        long long out = 0;
        auto r = std::from_chars(t->data(), t->data() + t->size(), out);
        return r.ec == std::errc() ? out : 0;
    }
    return 0;
}

bool valueIsTrue(const Value& v)
{
    if (auto* t = std::get_if<std::string>(&v.storage())) return *t == "t" || *t == "true" || *t == "1";
    return valueAsInteger(v) != 0;
}

} // namespace rr::data
