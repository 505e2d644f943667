#include "app/reading_window.h"

#include <cstdint>

#include "app/sensor_port.h"
#include "sensor/kelvralib.h"

using namespace vcl;

TForm1* Form1 = nullptr;

namespace {

constexpr unsigned kClosePause = 2000;
constexpr int kDesignPixelsPerInch = 96;

// The stored description, applied when the form is created.
constexpr FontSpec kSansSerif{L"MS Sans Serif", -11, clWindowText, DefaultCharset};
constexpr FontSpec kReadingFont{L"MS Sans Serif", -19, clWindowText, DefaultCharset};

const TLabelDescription kLabels[] = {{
    .Field = Field<&TForm1::Label1>,
    .Align = alClient,
    .Alignment = taCenter,
    .Caption = L"Label1",
    .Font = kReadingFont,
}};

const TTimerDescription kTimers[] = {{
    .Field = Field<&TForm1::Timer1>,
    .Enabled = false,
    .Interval = 1000,
    .OnTimer = Event<&TForm1::Timer1Timer>,
}};

const TFormDescription kForm1{
    .ClassName = L"TForm1",
    .Left = 192,
    .Top = 107,
    .Width = 165,
    .Height = 102,
    .Caption = L"Form1",
    .Color = clBtnFace,
    .Font = kSansSerif,
    .PixelsPerInch = kDesignPixelsPerInch,
    .SessionEndReason = L"Finishing a call into the sensor library, then releasing it",
    .OnCreate = Event<&TForm1::FormCreate>,
    .OnClose = CloseEvent<&TForm1::FormClose>,
    .OnResize = Event<&TForm1::FormResize>,
    .Labels = kLabels,
    .Timers = kTimers,
};

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner, kForm1) {}

void TForm1::FormCreate(TObject*) {
  if (load_kelvra(kSensorPort) == 1) {
    Caption = "load Ok";
    Timer1->Enabled = true;
  } else {
    Caption = "load false";
  }
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  std::uint8_t status = 0;
  try {
    status = unload_kelvra();
  } catch (const Exception& E) {
    // The release crashed; say so, and still finish closing.
    Application->ShowException(E);
  }
  if (status == 1) Caption = "un load Ok";
  Sleep(kClosePause);
}

// Half the label's height in points, the height counted in the design's
// pixels: so the reading keeps its share of the window at every density, as
// it has at the design's.
void TForm1::FormResize(TObject*) {
  const int size = MulDiv(Label1->Height, kDesignPixelsPerInch, PixelsPerInch()) / 2;
  Label1->Font->Size = size;
  Label1->Repaint();
}

void TForm1::Timer1Timer(TObject*) {
  Timer1->Enabled = false;
  std::uint16_t raw = 0;
  if (get_temp(0, &raw) == 1) {
    const long double value = static_cast<long double>(raw) / 10;
    Label1->Caption = FloatToStrF(value, ffGeneral, 15, 0);
  }
  Timer1->Enabled = true;
}
