#pragma once
// The order of one frame. Engine::Frame() is the only place where game state advances.
//
//   1. Input          systems read input (window events or a scripted input file)
//   2. Scene load     a scene requested during the previous frame is loaded: the old scene's
//                     objects (except those that survive loads) get OnDisable and OnDestroy and are
//                     freed, then the new scene's objects are created and get Awake + OnEnable
//   3. Start          every component that has not started, is enabled and active, in creation order
//   4. Fixed steps    as many 0.02 s steps as game time has advanced (none while timeScale is 0):
//                     FixedUpdate of every component, then the systems' fixed step (physics), then
//                     the trigger and collision callbacks of that step
//   5. Update         every enabled, active, started component
//   6. Delayed calls  due Invoke calls, then waiting routines that may resume
//   7. Tweens         the tween system advances (game time, or real time for tweens that ignore it)
//   8. LateUpdate     every enabled, active, started component
//   9. Destruction    objects and components destroyed during the frame get OnDisable/OnDestroy
//                     and are freed
//  10. Render         systems draw (nothing in the headless backend)
//
// Components created during a phase join the next phase that runs; their Start runs at the next
// frame's phase 3. FixedUpdate, Update and LateUpdate visit only the components whose type
// implements them (PhaseList.h), in creation order.

enum class FramePhase { Input, SceneLoad, Start, FixedStep, Update, DelayedCalls, Tweens, LateUpdate, Destruction, Render };
