/*
 * Holds the level's fixed messages, one function for each, as tables of twelve translations. Each
 * table is a function-local static, built on the first call and returned by reference, so the
 * reference stays valid for later callers and no start-up order is involved. Every table lists the
 * languages in the same order: English, French, Spanish, Portuguese, Italian, Dutch, Russian,
 * German, Korean, Japanese, Chinese, Arabic. A new text has to keep that order.
 */
#include "level/LevelMessages.h"

namespace level_messages {

const LocalizedTexts& SignalBroke() {
  // The 100 is written into all twelve texts and matches kRedSignalXP in LevelScoring.h; changing
  // the penalty means changing each text too.
  static const LocalizedTexts t{{"Signal broke -100xp", "Signal grillé -100xp", "Señal ignorada -100xp",
                                 "Sinal desrespeitado -100xp", "Segnale ignorato -100xp", "Sein genegeerd -100xp",
                                 "Сигнал нарушен -100xp", "Signal überfahren -100xp", "신호 위반 -100xp",
                                 "信号無視 -100xp", "闯红灯 -100xp", "تجاوزت الإشارة -100xp"}};
  return t;
}
const LocalizedTexts& StationReached() {
  static const LocalizedTexts t{{"Station Reached", "Gare atteinte", "Estación alcanzada", "Estação alcançada",
                                 "Stazione raggiunta", "Station bereikt", "Станция достигнута", "Bahnhof erreicht",
                                 "역 도착", "駅に到着", "到站了", "وصلت إلى المحطة"}};
  return t;
}
const LocalizedTexts& NextStation() {
  static const LocalizedTexts t{{"Go Ahead  for Next Station", "En avant vers la prochaine gare",
                                 "Adelante hacia la próxima estación", "Siga para a próxima estação",
                                 "Avanti verso la prossima stazione", "Ga door naar het volgende station",
                                 "Вперёд к следующей станции", "Weiter zum nächsten Bahnhof", "다음 역으로 출발하세요",
                                 "次の駅へ進もう", "前往下一站", "تقدم إلى المحطة التالية"}};
  return t;
}
const LocalizedTexts& Crashed() {
  static const LocalizedTexts t{{"Crashed !", "Écrasé !", "¡Estrellado!", "Acidentado!", "Si è schiantato !",
                                 "Gecrasht !", "Авария!", "Abgestürzt !", "탈선!", "脱線！", "脱轨！", "لقد اصطدمت!"}};
  return t;
}
const LocalizedTexts& TimeOut() {
  static const LocalizedTexts t{{"Time Out !", "Temps écoulé !", "¡Se acabó el tiempo!", "Tempo esgotado!",
                                 "Tempo scaduto !", "Tijd is om !", "Время вышло!", "Zeit abgelaufen !", "시간 초과!",
                                 "時間切れ！", "时间到！", "انتهى الوقت!"}};
  return t;
}

}  // namespace level_messages
