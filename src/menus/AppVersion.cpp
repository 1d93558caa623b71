/*
 * Copies the application's version into a label on awake; with either of them absent the text
 * stays unchanged.
 */
#include "menus/AppVersion.h"

#include "platform/core/Engine.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"

namespace cs {

void AppVersion::awake() {
    const Application* app = engine().services().application;
    if (Text* label = txtVersion.get(); label != nullptr && app != nullptr) {
        label->text = app->version();
    }
}

} // namespace cs
