#include "publish/AccessibilityCheck.h"

#include <optional>

#include "model/PageStream.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"
#include "objects/Accessibility.h"
#include "objects/MenuBuilder.h"
#include "objects/ObjectControl.h"
#include "render/ColorNames.h"
#include "render/Colors.h"
#include "render/Contrast.h"

namespace {

template <class P>
const P* PayloadAs(const TAuObject& o) {
  return dynamic_cast<const P*>(o.Payload.get());
}

// A page read for a scan keeps a picture's kind but not its bytes.
bool HasPicture(const TPicture& p) { return p.Kind != TGraphicKind::None; }

using TBack = std::optional<QRgb>;

// What an object's text is drawn in and on.
struct TTextLook {
  enum TFrom { Own, Below, Unknown };
  QString Text;
  TFont Font;
  TFrom From = Below;
  QRgb Back = 0;          // with From == Own
  int Alpha = 100;        // the object's opacity at rest
  bool TextFades = true;  // false: the text is painted over the faded face at full opacity
};

TTextLook Look(const QString& text, const TFont& font, TTextLook::TFrom from, TColor back = 0) {
  TTextLook look;
  look.Text = text.trimmed();
  look.Font = font;
  look.From = from;
  look.Back = ColorToRGB(back);
  return look;
}

// An effect text drawn in one colour: no gradual fill, no texture picture.
bool PlainEffect(const TAAEffect& e) {
  return !e.Gradual.Enabled && !(e.Texture.Enabled && HasPicture(e.Texture.Picture));
}

bool PictureUnderCaption(const TPicture& picture, TImageLayout layout) {
  return HasPicture(picture) && (layout == ilCenter || layout == ilCenterStretch);
}

// The text of an object and where its colours come from; none for a kind without text of one
// colour. System colours resolve through the render layer's table, as the controls paint them.
std::optional<TTextLook> TextLookOf(const TAuObject& o) {
  using F = TTextLook::TFrom;
  switch (o.ObjectType) {
    case otPanel:
      if (const auto* p = PayloadAs<TPanelPayload>(o)) {
        const bool solid = p->PanelBack.GradientStyle == gsNone && !HasPicture(p->PanelBack.Picture);
        return Look(p->PanelBack.Caption, p->Font, solid ? F::Own : F::Unknown, p->Color);
      }
      break;
    case otGroupBox:
      if (const auto* p = PayloadAs<TGroupBoxPayload>(o)) return Look(p->Caption, p->Font, F::Own, p->Color);
      break;
    case otStandardButton:
      // The platform's button face.
      if (const auto* p = PayloadAs<TStandardButtonPayload>(o))
        return Look(CaptionWithoutAccessKeys(p->Caption), p->Font, F::Own, clBtnFace);
      break;
    case otImageButton:
      if (const auto* p = PayloadAs<TImageButtonPayload>(o)) {
        // The flat and transparent styles show what is beneath until the mouse is over them.
        const bool face = p->ButtonStyle == TButtonStyle::bsNormal || p->ButtonStyle == TButtonStyle::bsThemes;
        const F from = PictureUnderCaption(p->Image, p->Layout) ? F::Unknown : face ? F::Own : F::Below;
        return Look(p->Caption, p->Font, from, clBtnFace);
      }
      break;
    case otSimpleText:
      if (const auto* p = PayloadAs<TSimpleTextPayload>(o))
        return Look(p->Caption, p->Font, p->Transparent ? F::Below : F::Own, p->Color);
      break;
    case otMultilineText:
      if (const auto* p = PayloadAs<TMultilineTextPayload>(o))
        return Look(p->Caption, p->Font, p->Transparent ? F::Below : F::Own, p->Color);
      break;
    case otMemo:
      if (const auto* p = PayloadAs<TMemoPayload>(o)) return Look(p->Lines, p->Font, F::Own, p->Color);
      break;
    case otLabel:
      if (const auto* p = PayloadAs<TFadeLabelPayload>(o); p && PlainEffect(p->FontEffect)) {
        TTextLook look = Look(p->Caption, p->Font, F::Below);
        look.Alpha = p->FadeParam.NormalAlpha;
        return look;
      }
      break;
    case otText:
      if (const auto* p = PayloadAs<TFadeTextPayload>(o); p && PlainEffect(p->FontEffect)) {
        TTextLook look = Look(p->Lines, p->Font, p->Transparent ? F::Below : F::Own, p->Color);
        look.Alpha = p->FadeParam.NormalAlpha;
        return look;
      }
      break;
    case otShape:
      if (const auto* p = PayloadAs<TShapePayload>(o)) {
        F from = F::Own;
        if (HasPicture(p->Picture) || (p->Gradient != brSolid && p->Gradient != brClear))
          from = F::Unknown;
        else if (p->Shape == shNone || p->Gradient == brClear)
          from = F::Below;
        TTextLook look = Look(p->Caption, p->Font, from, p->Color);
        look.Alpha = p->FadeParam.NormalAlpha;
        return look;
      }
      break;
    case otBalloon:
      if (const auto* p = PayloadAs<TBalloonPayload>(o)) {
        TTextLook look = Look(p->Caption, p->Font, F::Own, p->Color);
        look.Alpha = p->FadeParam.NormalAlpha;
        return look;
      }
      break;
    case otNote:
      // The innermost of the note's shades, where its text sits, is its colour itself.
      if (const auto* p = PayloadAs<TNotePayload>(o)) {
        TTextLook look = Look(p->Caption, p->Font, F::Own, p->BackColor);
        look.Alpha = p->FadeParam.NormalAlpha;
        return look;
      }
      break;
    case otFadeButton:
      if (const auto* p = PayloadAs<TFadeButtonPayload>(o)) {
        TTextLook look =
            Look(p->Caption, p->Font, PictureUnderCaption(p->Picture, p->Layout) ? F::Unknown : F::Own, p->BackColor);
        look.Alpha = p->FadeParam.NormalAlpha;
        look.TextFades = false;
        return look;
      }
      break;
    default:
      // Rich text carries its own colours; tabs and the hosted engines are painted by their style.
      break;
  }
  return std::nullopt;
}

// The solid colour a container shows its children on; none when it paints a gradient or a
// picture, or when the platform's style paints it (tab pages).
TBack ContainerBack(const TAuObject& o) {
  if (const auto* p = PayloadAs<TPanelPayload>(o))
    return p->PanelBack.GradientStyle == gsNone && !HasPicture(p->PanelBack.Picture) ? TBack(ColorToRGB(p->Color))
                                                                                     : std::nullopt;
  if (const auto* p = PayloadAs<TGroupBoxPayload>(o)) return ColorToRGB(p->Color);
  if (const auto* p = PayloadAs<TScrollBoxPayload>(o)) return ColorToRGB(p->Color);
  return std::nullopt;
}

QRect Bounds(const TAuObject& o) { return QRect(o.Left, o.Top, o.Width, o.Height); }

// Another object of the same container painted beneath this one, or a windowed one that a painted
// object lies under: what shows through is then not the container's colour.
bool Covered(const TAuObject& parent, size_t index) {
  const TAuObject& o = *parent.Objects[index];
  const bool windowless = !IsWindowedKind(o.ObjectType);
  for (size_t i = 0; i < parent.Objects.size(); ++i) {
    const TAuObject& other = *parent.Objects[i];
    // A bevel draws lines only: what is beneath shows through it.
    if (i == index || other.ObjectType == otBevel || !Bounds(other).intersects(Bounds(o))) continue;
    if (i < index || (windowless && IsWindowedKind(other.ObjectType))) return true;
  }
  return false;
}

// A colour as an author knows it: the name of a plain named colour, else its hex value.
QString ColorWord(QRgb rgb) {
  for (const TNamedColor& named : NamedColors())
    if (!IsSystemColor(named.Value) && ColorToRGB(named.Value) == rgb) return named.Name.toLower();
  return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString KindWord(TObjectType kind) { return EnumValueNames<TObjectType>().value(int(kind)).mid(2); }

class TPageWalk {
 public:
  TPageWalk(const TPageData& page, const QString& pageName, std::vector<TCheckProblem>& problems)
      : FPage(page), FPageName(pageName), FProblems(problems) {
    // The window's transparent colour lets the desktop show through wherever it is painted.
    if (page.TransparentColor) FKey = ColorToRGB(page.TransparentColorValue);
  }

  void Run() {
    const TAuObject& panel = *FPage.PanelObject;
    CheckText(panel, QString(), std::nullopt);
    const TBack back = ContainerBack(panel);
    for (size_t i = 0; i < panel.Objects.size(); ++i) CheckObject(panel, i, QString(), back);
  }

 private:
  void Report(const QString& object, const QString& text) {
    TCheckProblem p;
    p.Severity = TCheckSeverity::Warning;
    p.Section = TCheckSection::Accessibility;
    p.Page = FPageName;
    p.Object = object;
    p.Text = text;
    FProblems.push_back(p);
  }

  void CheckObject(const TAuObject& parent, size_t index, const QString& prefix, TBack containerBack) {
    const TAuObject& o = *parent.Objects[index];
    const QString name = prefix.isEmpty() ? o.ObjectName : prefix + QStringLiteral(" - ") + o.ObjectName;
    CheckName(o, name);
    CheckText(o, name, Covered(parent, index) ? std::nullopt : containerBack);
    const TBack back = ContainerBack(o);
    for (size_t i = 0; i < o.Objects.size(); ++i) CheckObject(o, i, name, back);
  }

  void CheckName(const TAuObject& o, const QString& name) {
    if (!HasClickActions(o) || PlayerNamesObject(o)) return;
    if (o.ObjectType == otImage) {
      Report(name, QStringLiteral("the image runs actions when clicked but has no hint, so a screen reader cannot say "
                                  "what it does"));
      return;
    }
    const bool windowed = !IsPaintedKind(o.ObjectType);
    const std::optional<TTextLook> look = TextLookOf(o);
    const bool hasText = !o.Hint.trimmed().isEmpty() || (look && !look->Text.isEmpty());
    if (!windowed || !hasText) {
      Report(name, QStringLiteral("runs actions when clicked but has neither a caption nor a hint, so a screen reader "
                                  "cannot name it"));
    } else if (o.ObjectType == otStandardButton || o.ObjectType == otGroupBox) {
      Report(name, QStringLiteral("runs actions when clicked but has no caption, and a screen reader names a %1 by "
                                  "its caption only, not by its hint")
                       .arg(KindWord(o.ObjectType)));
    } else {
      Report(name, QStringLiteral("runs actions when clicked, but a screen reader learns no name for a %1: put the "
                                  "actions on a button")
                       .arg(KindWord(o.ObjectType)));
    }
  }

  void CheckText(const TAuObject& o, const QString& name, TBack below) {
    // A disabled object's text is greyed on purpose and asks for nothing.
    if (!o.Enable) return;
    const std::optional<TTextLook> look = TextLookOf(o);
    if (!look || look->Text.isEmpty() || look->From == TTextLook::Unknown) return;
    QRgb back = look->Back;
    QRgb text = ColorToRGB(look->Font.Color);
    if (look->From == TTextLook::Below || look->Alpha < 100) {
      if (!below) return;
      if (look->From == TTextLook::Below) back = *below;
      // Faded, the object mixes with what is beneath it.
      back = BlendOver(back, *below, look->Alpha);
      if (look->TextFades) text = BlendOver(text, *below, look->Alpha);
    }
    if (FKey && back == *FKey) return;
    const double ratio = ContrastRatio(text, back);
    const double needed = RequiredContrast(look->Font);
    if (ratio >= needed) return;
    Report(name, QStringLiteral("%1 text on %2 has contrast %3:1, needs %4:1")
                     .arg(ColorWord(text), ColorWord(back), ContrastText(ratio, needed), QString::number(needed)));
  }

  const TPageData& FPage;
  QString FPageName;
  std::vector<TCheckProblem>& FProblems;
  std::optional<QRgb> FKey;
};

}  // namespace

bool PlayerNamesObject(const TAuObject& o) {
  switch (o.ObjectType) {
    // The platform's own button and group box speak their caption, without its access key mark.
    case otStandardButton:
      if (const auto* p = PayloadAs<TStandardButtonPayload>(o)) return !CaptionWithoutAccessKeys(p->Caption).isEmpty();
      return false;
    case otGroupBox:
      if (const auto* p = PayloadAs<TGroupBoxPayload>(o)) return !CaptionWithoutAccessKeys(p->Caption).isEmpty();
      return false;
    case otSplitter:
      return false;
    default:
      // The other windowed kinds are named by nothing; the painted ones as the live page names them.
      return !IsWindowedKind(o.ObjectType) && !AccessibleFactsOf(o).Name.isEmpty();
  }
}

void CheckPageAccessibility(const TPageData& page, const QString& pageName, std::vector<TCheckProblem>& problems) {
  if (page.PanelObject) TPageWalk(page, pageName, problems).Run();
}
