/*
 * The engine learns each object's id at construction and forgets it at destruction, which IsAlive
 * relies on.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"

Object::Object() : id_(Engine::Get().NextId()) { Engine::Get().RememberId(id_, this); }

Object::~Object() { Engine::Get().ForgetId(id_); }

bool Object::IsAlive(std::uint64_t id) { return Engine::Get().IsLive(id); }
