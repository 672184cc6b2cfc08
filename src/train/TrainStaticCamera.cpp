/*
 * Registers the camera placement field so that scene data can fill it.
 */
#include "train/TrainStaticCamera.h"

#include "platform/core/Registry.h"

FERRO_COMPONENT(TrainStaticCamera) { type.Field("_staticCameraTransform", &TrainStaticCamera::_staticCameraTransform); }
