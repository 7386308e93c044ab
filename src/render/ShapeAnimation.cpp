/*
 * Runs a shape's entrance and exit, moving between its resting box (the control inset by its
 * margins) and places outside or at the margins. The state cycles Waiting, Entering, Shown,
 * Leaving and back to Waiting, and SetAnimState gives each state its timer interval. Tick, on each
 * expiry, advances the position and reports either a new alpha blend or that the figure must be
 * rebuilt. Frame, called when building, turns the current position into a box, a visibility and an
 * alpha. Frame may itself end an entrance or exit by switching the state, and Start resets the
 * cycle to a first wait.
 */
#include "render/ShapeAnimation.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

struct TMargins {
  int Left, Top, Right, Bottom;
  // The largest margin decides how many steps a zoom takes; negative margins count by their size.
  int Largest() const { return std::max({std::abs(Left), std::abs(Top), std::abs(Right), std::abs(Bottom)}); }
};

TMargins MarginsOf(const TShapeFields& s) {
  // Each margin is clamped to the shape coordinate range first, and all box arithmetic builds on
  // these values.
  return {ClampShapeCoord(s.LeftMargin), ClampShapeCoord(s.TopMargin), ClampShapeCoord(s.RightMargin),
          ClampShapeCoord(s.BottomMargin)};
}

// Styles outside the table behave as "None", so an unknown value cannot leave the loop stuck.
TShapeAnimIn StyleOf(TShapeAnimIn style) { return style >= aiNone && style <= aiFade ? style : aiNone; }
// Exit styles are treated the same way as entrance styles.
TShapeAnimOut StyleOf(TShapeAnimOut style) { return style >= aoNone && style <= aoFade ? style : aoNone; }

// A step below 1 would never finish an entrance or exit.
int StepOf(int step) { return std::clamp(step, 1, ShapeCoordLimit); }

int NormalAlphaOf(const TShapeFields& s) { return std::clamp(s.FadeParam.NormalAlpha, 0, 100); }

// How far a side still lies outside its resting place while zooming in: the margin shrinks by
// position × margin / largest and stops at the resting side.
int ZoomInOffset(int margin, int pos, int largest) {
  // This is worked in 64 bits because position × margin can pass the int range. Margin 20, largest
  // 40, position 10 gives 15; position 40 gives 0, and the offset never crosses 0. Margin -20 at
  // position 10 gives -15.
  const int64_t offset = margin - int64_t(pos) * margin / largest;
  return margin >= 0 ? static_cast<int>(std::max<int64_t>(offset, 0)) : static_cast<int>(std::min<int64_t>(offset, 0));
}

// How far a side has moved out while zooming out, stopping at the control's edge.
int ZoomOutOffset(int margin, int pos, int largest) {
  // Margin 20, largest 40, position 10 gives 5. From position 40 on it stays at 20, the margin
  // itself.
  const int64_t offset = int64_t(pos) * margin / largest;
  return margin >= 0 ? static_cast<int>(std::min<int64_t>(offset, margin))
                     : static_cast<int>(std::max<int64_t>(offset, margin));
}

TShapeBox Grown(const TShapeBox& b, int left, int top, int right, int bottom) {
  // Positive amounts push each edge outward and negative ones pull it in.
  return {b.Left - left, b.Top - top, b.Right + right, b.Bottom + bottom};
}

}  // namespace

TShapeBox RestingShapeBox(const TShapeFields& shape, int width, int height) {
  const TMargins m = MarginsOf(shape);
  // The right and bottom edges are the clamped size minus the margin, worked in 64 bits and then
  // clamped again.
  return {m.Left, m.Top, ClampShapeCoord(int64_t(ClampShapeCoord(width)) - m.Right),
          ClampShapeCoord(int64_t(ClampShapeCoord(height)) - m.Bottom)};
}

TShapeFrame RestingShapeFrame(const TShapeFields& shape, int width, int height) {
  // At rest the shape is visible, in its resting box, with no alpha override.
  return {true, RestingShapeBox(shape, width, height), std::nullopt};
}

void TShapeAnimation::Start(const TShapeFields& shape) {
  AnimPosition = 0;
  AnimCount = 0;
  // The first entrance comes after one entrance delay, because Waiting uses AnimInDelay.
  SetAnimState(shape, ShapeAnimState::Waiting);
}

void TShapeAnimation::SetAnimState(const TShapeFields& shape, int state) {
  int interval;
  switch (state) {
    case ShapeAnimState::Entering:
      interval = shape.AnimInInterval;
      break;
    case ShapeAnimState::Waiting:
      interval = shape.AnimInDelay;
      break;
    case ShapeAnimState::Leaving:
      interval = shape.AnimOutInterval;
      break;
    case ShapeAnimState::Shown:
      interval = shape.AnimOutDelay;
      break;
    default:
      // An unknown state is ignored, and the state and interval stay as they were.
      return;
  }
  AnimState = state;
  // A zero or negative interval from a damaged file would make the timer spin.
  Interval = std::max(1, interval);
}

TShapeAnimation::TTickResult TShapeAnimation::Tick(const TShapeFields& shape) {
  TTickResult result;
  if (!shape.AnimActive) return result;
  const TShapeAnimIn inStyle = StyleOf(shape.AnimInStyle);
  const TShapeAnimOut outStyle = StyleOf(shape.AnimOutStyle);
  const int normal = NormalAlphaOf(shape);
  const int startState = AnimState;

  if (AnimState == ShapeAnimState::Waiting) {
    // Repeats are counted when a wait ends, and zero means endless. With a count of 2 there are
    // two entrances; the third wait returns and the shape stays waiting.
    if (shape.AnimRepeatCount > 0) {
      if (AnimCount > shape.AnimRepeatCount) return result;
      ++AnimCount;
      if (AnimCount > shape.AnimRepeatCount) return result;
    }
    AnimPosition = 0;
    SetAnimState(shape, ShapeAnimState::Entering);
    // The previous exit faded the shape out; the entrance starts from its normal opacity.
    if (outStyle == aoFade) result.AlphaBlend = normal;
  } else if (AnimState == ShapeAnimState::Shown) {
    AnimPosition = 0;
    SetAnimState(shape, ShapeAnimState::Leaving);
  }

  // Only a state that was already moving advances; the first tick of a move shows its start.
  if (startState == ShapeAnimState::Entering || startState == ShapeAnimState::Leaving) {
    const int step = StepOf(startState == ShapeAnimState::Entering ? shape.AnimInStep : shape.AnimOutStep);
    // The position saturates at INT_MAX instead of wrapping.
    AnimPosition = static_cast<int>(std::min<int64_t>(int64_t(AnimPosition) + step, INT_MAX));
  }

  if (AnimState == ShapeAnimState::Entering) {
    // With no entrance style the shape appears at once and is rebuilt.
    if (inStyle == aiNone) {
      SetAnimState(shape, ShapeAnimState::Shown);
    } else if (inStyle == aiFade) {
      // A fade-in reports only a new alpha, with no rebuild. Normal 80 with step 30 gives 30, 60,
      // 80, and at 80 the shape is shown.
      const int blend = std::min(AnimPosition, normal);
      if (blend >= normal) SetAnimState(shape, ShapeAnimState::Shown);
      result.AlphaBlend = blend;
      return result;
    }
  } else if (AnimState == ShapeAnimState::Leaving) {
    if (outStyle == aoNone) {
      SetAnimState(shape, ShapeAnimState::Waiting);
    } else if (outStyle == aoFade) {
      // A fade-out from 80 in steps of 30 gives 50, 20, 0, and at 0 the cycle returns to waiting.
      const int blend = std::max(normal - AnimPosition, 0);
      if (blend <= 0) SetAnimState(shape, ShapeAnimState::Waiting);
      result.AlphaBlend = blend;
      return result;
    }
  }
  // Moves and zooms need a rebuild, and Frame works out where the box now lies.
  result.Rebuild = true;
  return result;
}

TShapeFrame TShapeAnimation::Frame(const TShapeFields& shape, int width, int height) {
  const TShapeBox b0 = RestingShapeBox(shape, width, height);
  TShapeFrame frame{true, b0, std::nullopt};
  // An inactive animation always shows the resting frame.
  if (!shape.AnimActive) return frame;

  const TMargins m = MarginsOf(shape);
  const int w0 = b0.Width(), h0 = b0.Height(), pos = AnimPosition;

  switch (AnimState) {
    case ShapeAnimState::Waiting: {
      const TShapeAnimIn in = StyleOf(shape.AnimInStyle);
      // Unless the entrance starts from the margin, a waiting shape is hidden. A fade is the
      // exception: it is drawn with alpha 0.
      if (!shape.AnimInFromMargin && in != aiFade) {
        frame.Visible = false;
        break;
      }
      switch (in) {
        case aiMoveFromLeft:
          frame.Box = b0.Translated(-m.Left, 0);
          break;
        case aiMoveFromRight:
          frame.Box = b0.Translated(m.Right, 0);
          break;
        case aiMoveFromTop:
          frame.Box = b0.Translated(0, -m.Top);
          break;
        case aiMoveFromBottom:
          frame.Box = b0.Translated(0, m.Bottom);
          break;
        case aiZoom:
          frame.Box = Grown(b0, m.Left, m.Top, m.Right, m.Bottom);
          break;
        case aiFade:
          frame.AlphaBlend = 0;
          break;
        default:
          break;
      }
      break;
    }

    case ShapeAnimState::Entering: {
      const bool fromMargin = shape.AnimInFromMargin;
      // Signed distance still to go; the entrance ends when it reaches 0.
      auto approach = [&](int64_t start, bool negative) {
        int64_t d = negative ? start + pos : start - pos;
        if (negative ? d >= 0 : d <= 0) {
          d = 0;
          SetAnimState(shape, ShapeAnimState::Shown);
        }
        return static_cast<int>(d);
      };
      switch (StyleOf(shape.AnimInStyle)) {
        case aiMoveFromLeft:
          frame.Box = b0.Translated(approach(fromMargin ? -m.Left : -int64_t(m.Left) - w0, true), 0);
          break;
        case aiMoveFromRight:
          frame.Box = b0.Translated(approach(fromMargin ? m.Right : int64_t(m.Right) + w0, false), 0);
          break;
        case aiMoveFromTop:
          frame.Box = b0.Translated(0, approach(fromMargin ? -m.Top : -int64_t(m.Top) - h0, true));
          break;
        case aiMoveFromBottom:
          frame.Box = b0.Translated(0, approach(fromMargin ? m.Bottom : int64_t(m.Bottom) + h0, false));
          break;
        case aiZoom: {
          const int s = m.Largest();
          // With no margins a zoom has nowhere to start from, so the entrance ends at once.
          if (s == 0) {
            SetAnimState(shape, ShapeAnimState::Shown);
            break;
          }
          const int l = ZoomInOffset(m.Left, pos, s), t = ZoomInOffset(m.Top, pos, s);
          const int r = ZoomInOffset(m.Right, pos, s), b = ZoomInOffset(m.Bottom, pos, s);
          frame.Box = Grown(b0, l, t, r, b);
          // The entrance ends on the frame where every side has reached its resting edge.
          if (l == 0 && t == 0 && r == 0 && b == 0) SetAnimState(shape, ShapeAnimState::Shown);
          break;
        }
        default:
          break;
      }
      break;
    }

    case ShapeAnimState::Leaving: {
      const bool toMargin = shape.AnimOutToMargin;
      // Moves away by the position until the limit is passed; then the exit is over and the
      // figure is drawn at the limit.
      auto depart = [&](int64_t limit, bool negative) {
        // Example, moving out to the right with right margin 10 and width 50: the limit is 60.
        // Positions up to 60 draw at the position itself. The first position past 60 ends the
        // exit, drawn at 60, which puts the box's left edge on the control's right edge.
        const int64_t d = negative ? -int64_t(pos) : pos;
        if (negative ? d < limit : d > limit) {
          SetAnimState(shape, ShapeAnimState::Waiting);
          return static_cast<int>(limit);
        }
        return static_cast<int>(d);
      };
      switch (StyleOf(shape.AnimOutStyle)) {
        case aoMoveToLeft:
          frame.Box = b0.Translated(depart(toMargin ? -m.Left : -int64_t(m.Left) - w0, true), 0);
          break;
        case aoMoveToRight:
          frame.Box = b0.Translated(depart(toMargin ? m.Right : int64_t(m.Right) + w0, false), 0);
          break;
        case aoMoveToTop:
          frame.Box = b0.Translated(0, depart(toMargin ? -m.Top : -int64_t(m.Top) - h0, true));
          break;
        case aoMoveToBottom:
          frame.Box = b0.Translated(0, depart(toMargin ? m.Bottom : int64_t(m.Bottom) + h0, false));
          break;
        case aoZoom: {
          const int s = m.Largest();
          // With no margins the box already fills the control.
          const int l = s ? ZoomOutOffset(m.Left, pos, s) : 0, t = s ? ZoomOutOffset(m.Top, pos, s) : 0;
          const int r = s ? ZoomOutOffset(m.Right, pos, s) : 0, b = s ? ZoomOutOffset(m.Bottom, pos, s) : 0;
          frame.Box = Grown(b0, l, t, r, b);
          // When every side reaches its margin, the box fills the control and the exit ends;
          // without margins that happens on the first frame. When not exiting to the margin, the
          // shape is hidden.
          if (l == m.Left && t == m.Top && r == m.Right && b == m.Bottom) {
            SetAnimState(shape, ShapeAnimState::Waiting);
            if (!toMargin) frame.Visible = false;
          }
          break;
        }
        default:
          break;
      }
      break;
    }

    default:  // Shown
      break;
  }
  return frame;
}
