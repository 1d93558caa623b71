#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace cs {

class Text;

/// A strip along the top of the screen, above everything, while progress is not being saved
/// (the store cannot be written, or its last save failed), with the reason. It takes no
/// presses: the game plays on under it. Put it on a persistent object.
class SaveNoticeView : public Component {
public:
    static constexpr int kSortingOrder = 1100;
    static constexpr const char* kTitle = "PROGRESS IS NOT BEING SAVED";

    /// The reason shown, empty while hidden.
    const std::string& shown() const { return shown_; }

protected:
    void awake() override;
    void update() override;

private:
    void refresh();

    ObjectRef strip_;
    Ref<Text> reason_;
    std::string shown_;
};

} // namespace cs
