#pragma once
// Every event of the catalogue, in declaration order: X(Name) for a plain event, X(Name, T1...)
// for one with arguments. Events.h turns each entry into a field named Name holding an event
// named "Name", so a field and its event's name cannot differ. Append new events at the end
// of their group; the order is the catalogue's order.
#include "engine/core/Vector3.h"

// clang-format off
#define LH_EVENT_LIST(X)                                        \
    /* Application and input */                                 \
    X(ApplicationPaused)                                        \
    X(ApplicationResumed)                                       \
    X(SceneLoaded)                                              \
    X(PointerDown)                                              \
    X(PointerUp)                                                \
    X(PointerStay)                                              \
    /* Sound */                                                 \
    X(SoundEnabled)                                             \
    X(SoundDisabled)                                            \
    X(RequestSuccessSound)                                      \
    X(RequestClickSound)                                        \
    X(RequestCoinCountChangedSound)                             \
    /* Coins */                                                 \
    X(CoinsCountChanged)                                        \
    X(RequestInGameCoinPickUpAnimation, ::lh::Vector3, int)     \
    X(RequestCoinsUpdateToActual, float)                        \
    X(RequestCoinsPickUpAnimationFrom, ::lh::Vector3)           \
    X(RequestCoinsPickUpAnimationFromTo, ::lh::Vector3, ::lh::Vector3) \
    /* Reset chain */                                           \
    X(ResetAvailable)                                           \
    X(RequestReset)                                             \
    X(RequestSplash)                                            \
    X(RequestForceReset)                                        \
    X(BeforeDataReinitializationReset)                          \
    X(RequestLevelIncrease)                                     \
    X(BeforeGenerationReset)                                    \
    X(Generation)                                               \
    X(AfterGenerationPreReset)                                  \
    X(AfterGenerationReset)                                     \
    X(AfterGenerationPostReset)                                 \
    /* Game outcome */                                          \
    X(RequestGameStart)                                         \
    X(GameStarted)                                              \
    X(GameSucceed)                                              \
    X(GameLosed)                                                \
    X(StaffDestroyed)                                           \
    X(AllStaffDestroyed)                                        \
    /* Time limit */                                            \
    X(ElapsedTimeChanged)                                       \
    X(TimeElapsed)                                              \
    X(TimeAlmostElapseWarning)                                  \
    /* Settings pop-up */                                       \
    X(RequestSettingsPopUp)                                     \
    X(SettingsPopUpShown)                                       \
    X(SettingsPopUpHidden)                                      \
    /* Vibration */                                             \
    X(RequestRigidVibration)                                    \
    X(RequestContiniousRigidVibration)                          \
    X(RequestSuccessVibro)                                      \
    /* Developer panel */                                       \
    X(RequestDebugPanelShow)                                    \
    X(RequestDebugPanelHide)                                    \
    X(DebugPanelRequestPause)                                   \
    X(DebugPanelRequestResume)                                  \
    /* Upgrades */                                              \
    X(CharacterTimeUpgraded)                                    \
    X(CharacterHandLengthUpgraded)                              \
    X(CrusherUpgraded)
// clang-format on
