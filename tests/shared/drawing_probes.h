#pragma once

// Points of the window's picture and the colours they must show, in logical pixels of the client
// area: a wrong position, colour or drawing order shows at one of them. And the lines into which
// each label breaks its caption, at any device pixel ratio.

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

struct DrawingProbe {
  const char* what;
  QPoint at;
  QColor colour;
};

// Client-area pixels of containers.
inline const QPoint kFrame1(16, 280);
inline const QPoint kFrame2(16, 8);
inline const QPoint kFrame3(584, 208);

// The window is grabbed at this size, wide enough for every control.
inline const QSize kPictureSize(900, 560);

inline std::vector<DrawingProbe> drawingProbes() {
  const QColor window(192, 192, 255), orange(255, 128, 0), blue(0, 0, 255), black(0, 0, 0), panel(224, 224, 224);
  return {
      {"window background", QPoint(500, 20), window},
      {"liquid column", QPoint(380, 300), orange},
      {"air above the liquid", QPoint(380, 40), window},
      {"surface: outline of the air", QPoint(380, 64), black},
      {"just below the surface", QPoint(380, 66), orange},
      {"wall strip left of the liquid", QPoint(324, 300), blue},
      {"wall's outer edge", QPoint(323, 300), blue},
      {"outside the wall", QPoint(322, 300), window},
      {"liquid's own outline", QPoint(328, 300), black},
      {"wall strip right of the liquid", QPoint(436, 300), blue},
      {"wall above the vessel", QPoint(380, 21), blue},
      {"mark 1", QPoint(416, 108), blue},
      {"mark 2", QPoint(416, 372), blue},
      {"ball's core", QPoint(380, 108), QColor(64, 64, 64)},
      {"ball's outline", QPoint(376, 108), black},
      {"liquid beside the ball", QPoint(372, 108), orange},
      {"stand", QPoint(380, 504), blue},
      {"stand's outline", QPoint(288, 504), QColor(128, 128, 255)},
      {"label 1", QPoint(470, 100), QColor(184, 190, 250)},
      {"label 2", QPoint(462, 370), QColor(184, 190, 250)},
      {"line along the top edge", QPoint(20, 1), QColor(128, 128, 255)},
      // Each line covers both its end pixels and no pixel beyond them.
      {"top line's first end", QPoint(0, 1), QColor(128, 128, 255)},
      {"top line's last end", QPoint(40, 1), QColor(128, 128, 255)},
      {"beyond the top line", QPoint(41, 1), window},
      {"table rule's first end", kFrame3 + QPoint(16, 152), blue},
      {"before the table rule", kFrame3 + QPoint(15, 152), panel},
      {"table rule's last end", kFrame3 + QPoint(240, 152), blue},
      {"beyond the table rule", kFrame3 + QPoint(241, 152), panel},
      {"vertical rule's first end", kFrame3 + QPoint(120, 120), blue},
      {"above the vertical rule", kFrame3 + QPoint(120, 119), panel},
      {"vertical rule's last end", kFrame3 + QPoint(120, 296), blue},
      {"below the vertical rule", kFrame3 + QPoint(120, 297), panel},
      {"setup panel", kFrame2 + QPoint(10, 90), panel},
      {"stopwatch panel", kFrame1 + QPoint(10, 200), panel},
      {"reference panel", kFrame3 + QPoint(200, 280), panel},
      {"rule in front of label 'температура'", kFrame3 + QPoint(40, 152), blue},
      {"vertical rule of the table", kFrame3 + QPoint(120, 250), blue},
      {"diameter readout's border", kFrame2 + QPoint(56, 150), black},
      {"inside the diameter readout", kFrame2 + QPoint(60, 150), panel},
      {"display's face", kFrame1 + QPoint(60, 90), panel},
      {"start button's flat face", kFrame1 + QPoint(72 + 6, 112 + 20), panel},
      {"start button's bevel, bottom", kFrame1 + QPoint(72 + 20, 112 + 24), black},
      {"start button's bevel, top", kFrame1 + QPoint(72 + 20, 112), QColor(255, 255, 255)},
      {"title's back", QPoint(820, 114), window},
  };
}

// The lines of each label's caption as drawn with the layout's fonts (Liberation Sans in place of
// "MS Sans Serif"), each blank that a line breaks at dropped.
struct CaptionBreaks {
  const char* label;
  QStringList lines;
};

inline QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

inline std::vector<CaptionBreaks> captionBreaks() {
  const QString b1 = blanks(1), b3 = blanks(3);
  return {
      {"Label8", {"2,44" + b1, blanks(7), "0,98" + b1, b1, "0,45" + b1, b1, "0,13"}},
      {"Label7", {"10" + b1, b3, "20" + b1, b3, "30" + b1, b3, "50"}},
      {"Label6", {b3 + "коэффициент", "внутреннего трения"}},
      {"Label5", {"температура"}},
      {"Label4", {b3 + "Зависимость" + blanks(4), "коэффициента" + blanks(4), "вязкости от" + blanks(7), "температуры"}},
      {"D", {"14"}},
      {"Label14", {"50"}},
      {"Label13", {"30"}},
      {"Label12", {"20"}},
      {"Label11", {"10"}},
      {"Label10", {"ВЫБЕРИТЕ ТЕМПЕРАТУРУ"}},
      {"Label3", {"Рекомендуемое значения диаметра", blanks(8) + "шарика представленного в" + blanks(7),
                  blanks(14) + "делениях от 14 до 16"}},
      {"Label2", {blanks(9) + "ВЫБЕРИТЕ" + blanks(10), blanks(9) + "ЗНАЧЕНИЕ" + blanks(11), b3 + "ДИАМЕТРА ШАРИКА"}},
      {"Label1", {"Время падения шарика"}},
      {"Label16", {"2"}},
      {"Label15", {"1"}},
      {"Label9", {"Метод Стокса"}},
  };
}
