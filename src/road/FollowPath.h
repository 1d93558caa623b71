#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "road/BezierPath.h"

#include <memory>
#include <string>
#include <vector>

namespace cs {

class NodeBehaviour;

/// The node path of a road piece: ordered node objects with Bezier handles, sampled into
/// the polyline a car drives along.
class FollowPath : public Component {
public:
    // Authoring aids, unused while the game runs.
    std::string nodeIcon;
    std::string handlerIcon;
    std::string gizmosPath;

    /// The nodes in path order; each node's world position is a path point.
    std::vector<ObjectRef> points;
    std::vector<Ref<NodeBehaviour>> nodesBehaviour;
    std::vector<ObjectRef> handlerPoints; // authoring aid
    int segmentsForCurve = 10;
    bool _loop = true;
    bool _pathReturn = false;
    /// Built on the first request, from the node positions at that moment.
    std::unique_ptr<BezierPath> path;
    bool berzierPath = false; // authoring aid

    bool loop() const { return _loop; }
    /// Turning looping on turns the return flag off.
    void setLoop(bool on);
    bool pathReturn() const { return _pathReturn; }
    /// Turning the return flag on turns looping off.
    void setPathReturn(bool on);

    /// The sampled polyline with `_pathSegments` points per curve; node k of an open path
    /// is sample k * _pathSegments. Kept until asked with another count or the path is built
    /// again (cars and the autopilot read it every step).
    const std::vector<Vec3>& GetBerzierPoints(int _pathSegments);
    /// The first registered node record for this node index, or null.
    NodeBehaviour* GetNodeBehaviour(int node) const;
    void InitializeBerzierPath();

private:
    std::vector<Vec3> sampled_;
    int sampledFor_ = -1; ///< the count `sampled_` holds, -1 for none
};

} // namespace cs
