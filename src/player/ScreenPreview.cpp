#include "player/ScreenPreview.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "model/PayloadsStandard.h"
#include "render/Colors.h"

namespace {
// Logical pixels of the drawn screen's bezel around its picture.
constexpr int Bezel = 14;
const QColor BezelColour(24, 24, 28), DesktopColour(58, 110, 165), TaskbarColour(32, 32, 36),
    BrowserColour(236, 236, 236), FrameColour(70, 78, 92), CaptionColour(Qt::white);

QColor PageColour(const TPageData& page) {
  if (page.PanelObject && page.PanelObject->Payload && page.PanelObject->Payload->Kind() == otPanel)
    return ToQColor(static_cast<const TPanelPayload&>(*page.PanelObject->Payload).Color);
  return Qt::white;
}

// The page window's frame: side borders and a title bar with the caption, scaled by frameScale
// (the web menu scales the frame with the page). Returns the client area inside it.
QRectF DrawFrame(QPainter& p, const QRectF& window, const TPageData& page, double frameScale) {
  const QSize allowance = PageFrameAllowance(page);
  if (allowance.isEmpty()) return window;
  const QPoint offset = FrameClientOffset(allowance);
  const double side = offset.x() * frameScale;
  const double title = offset.y() * frameScale;
  p.fillRect(window, FrameColour);
  QFont font = p.font();
  font.setPixelSize(std::max(6, int(std::lround(title * 0.42))));
  p.setFont(font);
  p.setPen(CaptionColour);
  p.drawText(window.adjusted(side + 4 * frameScale, 0, -side, 0).adjusted(0, 0, 0, title - window.height()),
             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, page.Caption);
  return window.adjusted(side, title, -side, -side);
}
}  // namespace

QString ScreenKeysText() {
  QStringList keys;
  for (const TScreenProfile& s : CommonScreens()) keys << s.Key;
  return keys.join(QStringLiteral(", ")) + QStringLiteral(", or WIDTHxHEIGHT[@RATIO]");
}

TScreenPreview PreviewOnScreen(TPageData& page, int pageIndex, const TScreenSettings& settings,
                               const TScreenProfile& screen, const TRenderOptions& options, QString* error) {
  TScreenPreview result;
  const bool fills = settings.FullScreen && pageIndex == 0;
  result.Plan = PlanPageOnScreen(page, settings, fills, screen);
  result.Summary = screen.Name + QStringLiteral(": ") + DescribeScreenPlan(page, result.Plan, screen);
  // A filling window has no frame, so its picture is the page's whole stored size.
  const TFormBorderStyle border = page.BorderStyle;
  if (fills) page.BorderStyle = TFormBorderStyle::bsNone;
  // Drawn in logical pixels on a picture of the screen's own pixels, or of fewer for a screen whose
  // pixels would outgrow what a page picture may hold.
  const QSize logical = screen.Logical();
  const QSize outer = logical + QSize(2 * Bezel, 2 * Bezel);
  const double area = double(outer.width()) * outer.height();
  const double ratio =
      std::min(screen.Ratio > 0 ? screen.Ratio : 1.0, std::sqrt(double(PageRenderLimits::MaxPixels) / area));
  // The page is drawn with the detail that screen gives it: its pixel ratio times the fitting scale.
  TRenderOptions shown = options;
  shown.Scale = options.Scale * ratio * (result.Plan.Scale > 0 ? result.Plan.Scale : 1.0);
  const QImage shot = RenderPage(page, shown, error);
  page.BorderStyle = border;
  if (shot.isNull()) return result;
  QImage picture(int(std::lround(outer.width() * ratio)), int(std::lround(outer.height() * ratio)),
                 QImage::Format_RGB32);
  if (picture.isNull()) {
    if (error) *error = QStringLiteral("the screen is too large to draw");
    return result;
  }
  picture.setDevicePixelRatio(ratio);
  picture.fill(BezelColour);
  QPainter p(&picture);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  p.translate(Bezel, Bezel);
  const QRect whole(QPoint(0, 0), logical);
  p.setClipRect(whole);
  p.fillRect(whole, screen.Web ? BrowserColour : DesktopColour);

  const TScreenPlan& plan = result.Plan;
  if (plan.Filled) {
    // The bars around a filling page take its colour.
    p.fillRect(whole, PageColour(page));
    p.drawImage(QRectF(plan.Content), shot);
  } else {
    const QRectF client = DrawFrame(p, plan.Window, page, screen.Web ? plan.Scale : 1.0);
    p.fillRect(client, PageColour(page));
    const QRectF shown =
        screen.Web ? QRectF(client.topLeft(), shot.deviceIndependentSize() * plan.Scale) : QRectF(plan.Content);
    p.save();
    p.setClipRect(client, Qt::IntersectClip);
    p.drawImage(shown, shot);
    p.restore();
    // The taskbar stays in front of windows.
    if (screen.Taskbar > 0) {
      const QRect bar(0, logical.height() - screen.Taskbar, logical.width(), screen.Taskbar);
      p.fillRect(bar, TaskbarColour);
      p.fillRect(QRect(bar.left() + 10, bar.top() + 10, bar.height() - 20, bar.height() - 20), DesktopColour);
    }
  }
  p.end();
  result.Picture = picture;
  return result;
}
