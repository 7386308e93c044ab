#include "publish/ScreenCheck.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <cmath>

#include "model/Globals.h"
#include "model/PageStream.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "model/ScreenSettings.h"
#include "objects/PageRender.h"
#include "player/ScreenPlan.h"
#include "render/SlideShow.h"

namespace {
// A slide show folder is looked at this far: enough to find a small picture among many.
constexpr int MaxSlidesLooked = 500;
// From this factor up a stretched picture looks blurred, not just soft.
constexpr double BlurredFactor = 2.0;

QString SizeText(QSize s) { return QStringLiteral("%1 × %2").arg(s.width()).arg(s.height()); }

// "a 1366 × 768 screen", "a 1280 × 800 screen at 125 %".
QString ScreenWords(const TScreenProfile& s) {
  QString text = QStringLiteral("a %1 screen").arg(SizeText(s.Pixels));
  if (s.Ratio != 1.0) text += QStringLiteral(" at %1 %").arg(std::lround(s.Ratio * 100));
  return text;
}

// The picture's own size, read from its header without decoding it; empty when unknown.
QSize PictureSize(const TPicture& picture) {
  if (picture.IsEmpty()) return {};
  QBuffer buffer;
  buffer.setData(picture.Data);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader(&buffer).size();
}

// How many times larger than its own pixels a picture stretched over box is drawn; 0 when it is not.
double Enlargement(QSize picture, QSize box) {
  if (picture.isEmpty() || box.isEmpty()) return 0;
  return std::max(double(box.width()) / picture.width(), double(box.height()) / picture.height());
}

// Enlarged enough to show: a factor that reads 1.0 is no finding.
bool Enlarged(double factor) { return factor >= 1.05; }

class TScreenWalk {
 public:
  TScreenWalk(const TCheckInput& input, std::vector<TCheckProblem>& problems)
      : FFolder(input.ProjectFolder), FProblems(problems) {}

  void Run() {
    const TScreenSettings settings = ScreenSettingsOf(Project);
    for (size_t i = 0; i < Project.Forms.size(); ++i) {
      const TFormData& form = *Project.Forms[i];
      TPageData page;
      // A page that cannot be read is the general check's finding already.
      if (!LoadFormData(form, page)) continue;
      FPage = form.FormName;
      // The main page of a full-screen menu fills any screen by design.
      if (!(settings.FullScreen && i == 0)) CheckSize(page, settings);
      if (page.PanelObject) {
        CheckPanelBack(*page.PanelObject, QString(), RenderedPageSize(page));
        for (const auto& child : page.PanelObject->Objects) CheckObject(*child, QString());
      }
    }
  }

 private:
  void Report(TCheckSeverity severity, const QString& object, const QString& text) {
    TCheckProblem p;
    p.Severity = severity;
    p.Page = FPage;
    p.Object = object;
    p.Text = text;
    FProblems.push_back(p);
  }

  void CheckSize(const TPageData& page, const TScreenSettings& settings) {
    // The first small screen the page does not fit names the finding; a smaller one adds its scale.
    QString text;
    for (const TScreenProfile& screen : SmallScreens()) {
      const TScreenPlan plan = PlanPageOnScreen(page, settings, false, screen);
      if (plan.Fits) continue;
      if (text.isEmpty()) {
        text = QStringLiteral("the page (%1) is larger than %2 with its taskbar")
                   .arg(SizeText(QSize(page.Width, page.Height)), ScreenWords(screen));
        if (!settings.Fit) {
          text += QStringLiteral(" and the project does not fit pages to the screen: it will be cut off");
          break;
        }
        text += QStringLiteral(": it will be shown at %1 %").arg(plan.Percent());
      } else {
        text += QStringLiteral(", at %1 % on %2").arg(plan.Percent()).arg(ScreenWords(screen));
      }
    }
    if (!text.isEmpty()) Report(TCheckSeverity::Warning, QString(), text);
  }

  void ReportEnlarged(const QString& object, const QString& what, QSize picture, QSize box) {
    const double factor = Enlargement(picture, box);
    if (!Enlarged(factor)) return;
    const bool blurred = factor >= BlurredFactor;
    Report(blurred ? TCheckSeverity::Warning : TCheckSeverity::Note, object,
           QStringLiteral("%1 (%2) is stretched to %3, %4 times its size: it will look %5")
               .arg(what, SizeText(picture), SizeText(box), QString::number(factor, 'f', 1),
                    blurred ? QStringLiteral("blurred") : QStringLiteral("soft")));
  }

  void CheckPanelBack(const TAuObject& o, const QString& name, QSize box) {
    const auto* p = dynamic_cast<const TPanelPayload*>(o.Payload.get());
    if (p && p->PanelBack.BackImageStyle == psStretch)
      ReportEnlarged(name, QStringLiteral("the background picture"), PictureSize(p->PanelBack.Picture), box);
  }

  void CheckObject(const TAuObject& o, const QString& prefix) {
    const QString name = prefix.isEmpty() ? o.ObjectName : prefix + QStringLiteral(" - ") + o.ObjectName;
    const QSize box(o.Width, o.Height);
    const QString picture = QStringLiteral("the picture");
    if (const auto* p = dynamic_cast<const TImagePayload*>(o.Payload.get()); p && p->Stretch && !p->AutoSize)
      ReportEnlarged(name, picture, PictureSize(p->Picture), box);
    else if (const auto* b = dynamic_cast<const TImageButtonPayload*>(o.Payload.get());
             b && b->Layout == ilCenterStretch)
      ReportEnlarged(name, picture, PictureSize(b->Image), box);
    else if (const auto* s = dynamic_cast<const TShapePayload*>(o.Payload.get()))
      ReportEnlarged(name, picture, PictureSize(s->Picture), box);
    else if (const auto* show = dynamic_cast<const TSlideShowPayload*>(o.Payload.get()))
      CheckSlides(*show, name, box);
    else
      CheckPanelBack(o, name, box);
    for (const auto& child : o.Objects) CheckObject(*child, name);
  }

  // Every slide is stretched over the box: the smallest picture is the one that suffers most.
  void CheckSlides(const TSlideShowPayload& show, const QString& name, QSize box) {
    TSlideShow slides;
    slides.Settings = show;
    slides.DoFileListIn(FFolder);
    QSize smallest;
    QString smallestName;
    double worst = 0;
    for (int i = 0; i < slides.FileList.size() && i < MaxSlidesLooked; ++i) {
      const QSize size = QImageReader(slides.FolderPath + u'/' + slides.FileList[i]).size();
      const double factor = Enlargement(size, box);
      if (factor > worst) worst = factor, smallest = size, smallestName = slides.FileList[i];
    }
    if (worst > 0) ReportEnlarged(name, QStringLiteral("the slide \"%1\"").arg(smallestName), smallest, box);
  }

  QString FFolder;
  std::vector<TCheckProblem>& FProblems;
  QString FPage;
};
}  // namespace

void CheckScreens(const TCheckInput& input, std::vector<TCheckProblem>& problems) {
  TScreenWalk(input, problems).Run();
}
