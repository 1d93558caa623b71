#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace cs {

class Text;

/// A label that always shows the stored cash, shortened above 10000 ("12.3K").
class CashDisplay : public Component {
public:
    Ref<Text> cashText;

    /// The short cash format of every cash label (home, garage, play screen): up to 10000
    /// the plain number; above, thousands with one decimal and "K".
    static std::string shortCash(int cash);

protected:
    void awake() override { refresh(); }
    void update() override { refresh(); }

private:
    void refresh();
};

} // namespace cs
