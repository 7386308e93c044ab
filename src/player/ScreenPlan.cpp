/*
 * Works out where a page's window lands on a modelled screen, and at what scale, then puts that
 * result into one line of text. A screen profile turns its panel pixels and scaling ratio into a
 * logical size, and into an available area that leaves out the taskbar. PlanPageOnScreen takes the
 * page's stored outer size, its frame allowance and its placement margin. It chooses a filling,
 * fitted or as-designed window, places it with DoPosition and then clamps it. DescribeScreenPlan
 * reads the plan's flags in a fixed order to pick its sentence.
 */
#include "player/ScreenPlan.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "objects/PageRender.h"
#include "player/FormPosition.h"
#include "player/PageFit.h"

namespace {
TScreenProfile Profile(const QString& name, const QString& key, QSize pixels, double ratio, int taskbar,
                       bool web = false) {
  return {name, key, pixels, ratio, taskbar, web};
}

QString SizeText(QSize s) { return QStringLiteral("%1 × %2").arg(s.width()).arg(s.height()); }

// Integer halves put any odd leftover pixel on the right or bottom. A size larger than `in` gets a
// negative offset, so it overhangs both sides equally.
QRect Centred(QSize size, const QRect& in) {
  return QRect(in.left() + (in.width() - size.width()) / 2, in.top() + (in.height() - size.height()) / 2, size.width(),
               size.height());
}
}  // namespace

QSize TScreenProfile::Logical() const {
  // A zero or negative ratio counts as 1, so a damaged profile cannot divide by zero. For example,
  // 1920 × 1080 at 1.5 gives 1280 × 720.
  const double r = Ratio > 0 ? Ratio : 1.0;
  return {int(std::lround(Pixels.width() / r)), int(std::lround(Pixels.height() / r))};
}

QRect TScreenProfile::Available() const {
  const QSize l = Logical();
  // The taskbar is taken off the bottom only, so 1366 × 768 with 40 gives 1366 × 728. A taskbar
  // taller than the screen leaves a height of 0.
  return QRect(0, 0, l.width(), std::max(0, l.height() - Taskbar));
}

// The side border is half the frame's width, and the bottom border equals one side border. A frame
// of 16 × 39 gives an offset of (8, 31).
QPoint FrameClientOffset(QSize frame) { return {frame.width() / 2, std::max(0, frame.height() - frame.width() / 2)}; }

// For example, a scale of 0.833 gives 83.
int TScreenPlan::Percent() const { return int(std::lround(Scale * 100)); }

const std::vector<TScreenProfile>& CommonScreens() {
  static const std::vector<TScreenProfile> screens = {
      Profile(QStringLiteral("Laptop 1366 × 768"), QStringLiteral("laptop"), {1366, 768}, 1.0, DesktopTaskbar),
      Profile(QStringLiteral("Full HD at 150 %"), QStringLiteral("full-hd-150"), {1920, 1080}, 1.5, DesktopTaskbar),
      Profile(QStringLiteral("4K at 200 %"), QStringLiteral("4k-200"), {3840, 2160}, 2.0, DesktopTaskbar),
      Profile(QStringLiteral("Small laptop 1280 × 800 at 125 %"), QStringLiteral("small-laptop-125"), {1280, 800}, 1.25,
              DesktopTaskbar),
      Profile(QStringLiteral("Phone in the web menu"), QStringLiteral("phone"), {1170, 2532}, 3.0, 0, true),
  };
  return screens;
}

std::vector<TScreenProfile> SmallScreens() {
  std::vector<TScreenProfile> small;
  for (const TScreenProfile& s : CommonScreens())
    if (s.Key == QLatin1String("laptop") || s.Key == QLatin1String("small-laptop-125")) small.push_back(s);
  return small;
}

TScreenProfile CustomScreen(QSize logical, double ratio) {
  // The ratio and the size are forced into range here, while FindScreen rejects out-of-range text
  // instead. For example, 1600 × 900 at 1.5 gives 2400 × 1350 panel pixels, named "Own screen 1600
  // × 900 at 150 %".
  ratio = std::clamp(ratio, 0.5, 4.0);
  const QSize l = logical.expandedTo({1, 1}).boundedTo({16384, 16384});
  const QSize pixels(int(std::lround(l.width() * ratio)), int(std::lround(l.height() * ratio)));
  const QString name = ratio == 1.0
                           ? QStringLiteral("Own screen %1").arg(SizeText(l))
                           : QStringLiteral("Own screen %1 at %2 %").arg(SizeText(l)).arg(std::lround(ratio * 100));
  return Profile(name, QStringLiteral("%1x%2@%3").arg(l.width()).arg(l.height()).arg(ratio), pixels, ratio,
                 DesktopTaskbar);
}

std::optional<TScreenProfile> FindScreen(const QString& text) {
  const QString t = text.trimmed();
  // Keys and names of the common screens win over the size pattern. The match ignores case and
  // surrounding spaces.
  for (const TScreenProfile& s : CommonScreens())
    if (t.compare(s.Key, Qt::CaseInsensitive) == 0 || t.compare(s.Name, Qt::CaseInsensitive) == 0) return s;
  static const QRegularExpression own(QStringLiteral("^(\\d{1,5})[x×](\\d{1,5})(?:@(\\d+(?:\\.\\d+)?))?$"),
                                      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = own.match(t);
  if (!m.hasMatch()) return std::nullopt;
  const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
  // Without an "@" part the ratio is 1. An "x" or a "×" both separate width and height.
  const double ratio = m.captured(3).isEmpty() ? 1.0 : m.captured(3).toDouble();
  if (w < 1 || h < 1 || w > 16384 || h > 16384 || ratio < 0.5 || ratio > 4.0) return std::nullopt;
  return CustomScreen({w, h}, ratio);
}

TScreenPlan PlanPageOnScreen(const TPageProps& page, const TScreenSettings& settings, bool fillsScreen,
                             const TScreenProfile& screen) {
  TScreenPlan plan;
  const QRect whole(QPoint(0, 0), screen.Logical());
  // A browser window has no taskbar below it, so the web menu may use the whole logical screen.
  const QRect area = screen.Web ? whole : screen.Available();
  // The stored size is the window's outer size, frame included.
  // Damaged sizes are held far below where rectangle arithmetic would overflow.
  const QSize outer(std::clamp(page.Width, 1, 1 << 20), std::clamp(page.Height, 1, 1 << 20));
  const QSize frame = screen.Web ? QSize(0, 0) : PageFrameAllowance(page);
  // A frame larger than the stored size still leaves a 1 × 1 client, so the scale arithmetic never
  // sees an empty size.
  const QSize client = (outer - frame).expandedTo({1, 1});
  const int margin = PlacementMargin(page.FormPosition, page.FormPositionMargin);
  const bool fits = FitsArea(outer, margin, area.size());

  if (fillsScreen) {
    // The whole screen, the page scaled up or down in it, bars in its colour around it.
    plan.Filled = true;
    plan.Fits = false;
    plan.Window = whole;
    // The filling window has no frame: the whole stored size is the page.
    plan.Scale = FillScale(outer, QSize(0, 0), whole.size());
    plan.Content = Centred(ScaledSize(outer, plan.Scale), whole);
    return plan;
  }

  plan.Fits = fits;
  // Scale stays at 1.0 unless the window overflows and fitting is on. On a desktop only the client
  // area shrinks, with the frame and both margins held at full size. In the web menu the whole
  // page shrinks.
  if (!fits && settings.Fit)
    plan.Scale = screen.Web ? FitScale(outer, QSize(2 * margin, 2 * margin), area.size())
                            : FitScale(client, frame + QSize(2 * margin, 2 * margin), area.size());
  const QSize window = screen.Web ? ScaledSize(outer, plan.Scale) : frame + ScaledSize(client, plan.Scale);
  TPositionAreas areas;
  areas.Screen = areas.Desktop = whole;
  areas.WorkArea = area;
  // DoPosition gets the whole screen as both screen and desktop, and the available area as the
  // work area.
  plan.Window = DoPosition(page, QRect(QPoint(0, 0), window), areas);
  // A maximized page takes the whole available area whatever its placement, and its scale is left
  // unchanged.
  if (page.FormWindowState == TWindowState::wsMaximized) plan.Window = area;
  if (screen.Web) {
    // A window larger than the browser's keeps its title bar in reach.
    plan.Window.moveTo(std::max(0, plan.Window.left()), std::max(0, plan.Window.top()));
  } else if (plan.Scale < 1.0) {
    // A shrunk page is all on screen, whatever its placement.
    plan.Window = KeepInside(plan.Window, area);
  }
  // In the web menu the whole window is the page; a framed window shows it inside its frame.
  plan.Content = screen.Web ? QRect(plan.Window.topLeft(), window)
                            : QRect(plan.Window.topLeft() + FrameClientOffset(frame), ScaledSize(client, plan.Scale));
  // For example, a 1400 × 900 window in a 1366 × 728 area is cut off.
  plan.CutOff = !area.contains(plan.Window);
  return plan;
}

QString DescribeScreenPlan(const TPageProps& page, const TScreenPlan& plan, const TScreenProfile& screen) {
  const QString pageSize = SizeText(QSize(page.Width, page.Height));
  // Web screens report their whole logical size, and desktops report their size without the
  // taskbar.
  const QString room = SizeText(screen.Web ? screen.Logical() : screen.Available().size());
  if (plan.Filled) return QStringLiteral("fills the screen at %1 %").arg(plan.Percent());
  // A page that would fit but is placed over the taskbar loses its lowest rows behind it.
  if (plan.CutOff && plan.Fits && plan.Window.bottom() > screen.Available().bottom() && plan.Window.left() >= 0 &&
      plan.Window.top() >= 0 && plan.Window.right() <= screen.Available().right())
    return QStringLiteral("shown as designed at 100 %, its lowest %1 rows behind the taskbar: %2 on %3")
        .arg(plan.Window.bottom() - screen.Available().bottom())
        .arg(pageSize, room);
  if (plan.CutOff)
    return plan.Scale < 1.0
               ? QStringLiteral("shown at %1 % and still cut off: %2 on %3").arg(plan.Percent()).arg(pageSize, room)
               : QStringLiteral("cut off: %1 on %2").arg(pageSize, room);
  if (plan.Scale < 1.0) return QStringLiteral("shown at %1 %: %2 on %3").arg(plan.Percent()).arg(pageSize, room);
  return QStringLiteral("shown as designed at 100 %: %1 on %2").arg(pageSize, room);
}
