/*
 * Turns a road piece's nodes into a Bezier chain and hands out its sampled polyline.
 * GetBerzierPoints builds the chain on first use and samples it again only when the count changes
 * or the chain was rebuilt. Moved nodes or a changed loop flag therefore show only after
 * InitializeBerzierPath runs again.
 */
#include "road/FollowPath.h"

#include "platform/core/GameObject.h"
#include "road/NodeBehaviour.h"
#include "road/NodePath.h"

namespace cs {

void FollowPath::setLoop(bool on) {
    if (on) {
        _pathReturn = false;
    }
    _loop = on;
}

void FollowPath::setPathReturn(bool on) {
    if (on) {
        _loop = false;
    }
    _pathReturn = on;
}

const std::vector<Vec3>& FollowPath::GetBerzierPoints(int _pathSegments) {
    if (!path) {
        InitializeBerzierPath();
    }
    path->SEGMENTS_PER_CURVE = _pathSegments;
    // Callers share this one buffer: a request with another count replaces the points behind
    // references returned earlier.
    if (sampledFor_ != _pathSegments) {
        sampled_ = path->GetDrawingPoints();
        sampledFor_ = _pathSegments;
    }
    return sampled_;
}

NodeBehaviour* FollowPath::GetNodeBehaviour(int node) const {
    for (const Ref<NodeBehaviour>& r : nodesBehaviour) {
        if (NodeBehaviour* b = r.get(); b != nullptr && b->node == node) {
            return b;
        }
    }
    return nullptr;
}

namespace {

// A node without handle children uses its own position, which makes that end straight.
Vec3 childPosition(const GameObject& node, int index) {
    const GameObject* c = node.child(index);
    return c != nullptr ? c->transform().position() : node.transform().position();
}

} // namespace

void FollowPath::InitializeBerzierPath() {
    path = std::make_unique<BezierPath>();
    sampledFor_ = -1;
    const Vec3 origin = transform().position();
    std::vector<Vec3> control;
    // Four nodes give 3 * 4 - 1 = 11 points, as the first has no incoming handle here; closing the
    // loop adds 2, making 13, or four whole curves.
    control.reserve(points.size() * 3 + 2);
    const GameObject* first = nullptr;
    for (const ObjectRef& ref : points) {
        const GameObject* node = ref.get();
        if (node == nullptr) {
            continue;
        }
        const NodePath* handles = node->getComponent<NodePath>();
        // NodePath handles are offsets from this object, so its position is added; child positions
        // are used as they are.
        const Vec3 in = handles ? handles->handler1 + origin : childPosition(*node, 0);
        const Vec3 out = handles ? handles->handler2 + origin : childPosition(*node, 1);
        if (first != nullptr) {
            control.push_back(in);
        } else {
            first = node;
        }
        control.push_back(node->transform().position());
        control.push_back(out);
    }
    // The closing curve needs the first node's incoming handle, skipped above, and then its
    // position again as the end point.
    if (_loop && first != nullptr) {
        const NodePath* handles = first->getComponent<NodePath>();
        control.push_back(handles ? handles->handler1 + origin : childPosition(*first, 0));
        control.push_back(first->transform().position());
    }
    path->SetControlPoints(control);
}

} // namespace cs
