/*
 * Sets the Slider on the same object to 0 whenever the pointer is lifted.
 */
#include "train/TrainDirectionChangeController.h"

#include "platform/core/Registry.h"
#include "platform/ui/Slider.h"

void TrainDirectionChangeController::OnPointerUp(const PointerEventData&) {
  if (auto* slider = GetComponent<Slider>()) slider->SetValue(0.0f);
}

FERRO_COMPONENT(TrainDirectionChangeController) {}
