/*
 * Builds a red strip with a title and a reason, then asks the store each frame whether saving has
 * a problem and shows or hides the strip to match. Both awake and update go through refresh, which
 * keeps the last reason in shown_.
 */
#include "app/SaveNoticeView.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cs {

namespace {

Text* label(RectTransform* rt, float size) {
    auto* t = rt->gameObject().addComponent<Text>();
    t->fontSize = size;
    t->color = Color::white();
    // A reason containing markup characters is shown as it is written.
    t->richText = false;
    return t;
}

constexpr float kStripHeight = 200.0f;

} // namespace

void SaveNoticeView::awake() {
    World& w = world();
    GameObject* root = &gameObject();
    root->addComponent<Canvas>()->sortingOrder = kSortingOrder;
    RectTransform* strip = RectTransform::create(w, root, "SaveNotice", {0, 1}, {1, 1}, {0.5f, 1},
                                                 {0, kStripHeight}, {0, 0});
    auto* back = strip->gameObject().addComponent<Image>();
    back->color = Color{0.62f, 0.08f, 0.08f, 0.92f};
    back->raycastTarget = false; // the finger still drives
    GameObject* s = &strip->gameObject();
    label(RectTransform::create(w, s, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {-60, 70}, {0, -20}), 46)
        ->text = kTitle;
    reason_ = label(
        RectTransform::create(w, s, "Reason", {0, 0}, {1, 1}, {0.5f, 0}, {-60, -100}, {0, 14}), 30);
    strip_ = s;
    // Comes after strip_ and reason_ are set, so the strip's first state already follows the
    // store.
    refresh();
}

void SaveNoticeView::update() {
    refresh();
}

void SaveNoticeView::refresh() {
    const KeyValueStore* store = engine().services().store;
    const std::string problem = store != nullptr ? store->saveProblem() : std::string();
    // An unchanged problem leaves the text alone. The empty case also passes, so the first refresh
    // clears the label even though shown_ already equals an empty problem.
    if (problem != shown_ || shown_.empty()) {
        shown_ = problem;
        if (Text* t = reason_.get()) {
            t->text = problem.empty()
                          ? ""
                          : problem + ": what is earned now is lost when the game closes";
        }
    }
    if (GameObject* s = strip_.get()) {
        s->setActive(!shown_.empty());
    }
}

} // namespace cs
