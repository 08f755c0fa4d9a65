#pragma once
// Named process-wide statics (`General.CurrentLevel`, `EnableRespectivePanel.menuPanelNum`)
// that tools read and write by name: the scenario runner's `expect static` and the
// headless runner's `--level`. The statics themselves stay ProcessStatic members of their
// classes; this table only points at them.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/process_state.h"
#include "platform/core/reflection.h"

namespace rc {

struct StaticField {
    std::string name;  ///< "Class.field"
    FieldType type;
    std::function<Value()> get;
    std::function<bool(const Value&, std::string& error)> set;
};

class StaticFields {
public:
    template <class T>
    void add(std::string name, ProcessStatic<T>& s) {
        StaticField f;
        f.name = name;
        f.type = FieldTraits<T>::type();
        f.get = [&s] { return FieldTraits<T>::to(s.get()); };
        f.set = [&s](const Value& v, std::string& error) {
            T value{};
            error.clear();
            if (!FieldTraits<T>::from(v, value, error)) {
                if (error.empty()) error = detail::mismatch(FieldTraits<T>::type(), v);
                return false;
            }
            s = value;
            return true;
        };
        fields_[std::move(name)] = std::move(f);
    }
    const StaticField* find(std::string_view name) const {
        auto it = fields_.find(name);
        return it == fields_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, StaticField, std::less<>>& all() const { return fields_; }

private:
    std::map<std::string, StaticField, std::less<>> fields_;
};

}  // namespace rc
