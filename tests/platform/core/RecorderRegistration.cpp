/*
 * Makes Recorder's label, Ping and Say reachable by name.
 */
#include "CoreFixture.h"

FERRO_COMPONENT(Recorder) {
  type.Field("label", &Recorder::label).Method("Ping", &Recorder::Ping).Method("Say", &Recorder::Say);
}
