// Registrations of the test stand-ins, so bindings can reach them by name.
#include "UiFixture.h"

FERRO_COMPONENT(ClickRecorder) {
  type.Method("OnButtonClick", &ClickRecorder::OnButtonClick).Method("OnValue", &ClickRecorder::OnValue).Method("Ping", &ClickRecorder::Ping);
}
