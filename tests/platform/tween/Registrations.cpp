// The test components' by-name methods, as game components declare theirs.
#include "platform/core/Registry.h"
#include "TweenFixture.h"

FERRO_COMPONENT(Receiver) { type.Method("Done", &Receiver::Done).Method("OnValue", &Receiver::OnValue); }
