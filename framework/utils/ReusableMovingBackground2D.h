#pragma once
// ReusableMovingBackground2D: scrolls a row of background pieces (siblings under one parent)
// along their parent's x axis and moves each piece that passes the threshold to the other end
// of the row, so a few pieces make an endless strip.
//
//   Left:  pieces move towards −x; the first one, once below the threshold, goes after the last.
//   Right: pieces move towards +x; the last one, once above the threshold, goes before the first.
//
// The threshold is one `length` beyond the row's end when created, or a marker's x.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/utils/TransformStateSaver.h"

namespace lh {

class ReusableMovingBackground2D : public Component {
public:
    enum class Direction { Left = 0, Right = 1 };

    bool isMoving = true;
    /// Local units per second.
    float speed = 1.0f;
    /// Spacing of the pieces along x.
    float length = 10.0f;
    Direction direction = Direction::Left;
    bool useThresholdPoint = false;
    Ref<Transform> thresholdPoint;
    std::vector<Ref<Transform>> objects;

    float cachedThresholdPositonX = -1.0f;
    std::vector<TransformStateSaver> moveableObjectsPositionSavers;
    /// Row order: first = the −x end.
    std::vector<Ref<Transform>> moveables;

    void InitMoveables() { moveables = objects; }
    void InitPositionSavers();
    float CalculateThresholdPositionXByLength() const;
    float GetThresholdPositionX() const;
    void MoveLeft();
    void MoveRight();
    void SetIsMoving(bool moving) { isMoving = moving; }
    void SetSpeed(float value) { speed = value; }
    void SetIsUseThresholdPoint(bool use) { useThresholdPoint = use; }
    void SetThresholdPoint(Transform* point) { thresholdPoint = point; }
    /// Pieces back where they were when created, in the sorted row order.
    void ResetBackground();
    /// `length` from the pieces' rendered extent along x, divided by the piece count.
    void CalculateLength();

protected:
    /// Sorts the pieces by x and saves their state. A background without pieces logs an
    /// error and stays still.
    void OnCreate() override;
    void OnFrame() override;

private:
    /// The pieces still alive, in row order (a destroyed piece leaves the row).
    void DropDestroyed();
};

}  // namespace lh
