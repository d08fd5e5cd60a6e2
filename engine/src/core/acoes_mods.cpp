/*
 * Carries out one action requested by a mod on the current match, answering with nothing on
 * success or with the text of a refusal. executar synchronises the view into the state, takes one
 * clock reading, then picks the branch by the action's type; longer actions live in the helpers
 * above it. Conditions are generally tested before the state is changed. Ants are classified
 * throughout by the bits packed in their T byte.
 */
#include "core/acoes_mods.hpp"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "idiomas/idiomas.hpp"
#include "rules/amarela/morte.hpp"
#include "rules/inimigos/aranha.hpp"
#include "rules/inimigos/leao.hpp"
#include "rules/misterio.hpp"
#include "rules/quintal/quintal.hpp"
#include "rules/regras.hpp"
#include "rules/troca_patch.hpp"

namespace engine::core::acoes_mods {

namespace {

namespace es = rules::estado;
namespace sc = scripts;
using partida::Partida;
using Recusa = std::optional<std::string>;

// Kinds as tipo_de returns them, so they need shifting left by 3 before going into a T byte.
constexpr std::uint8_t TIPO_MACHO = 4;
constexpr std::uint8_t TIPO_RAINHA_NOVA = 8;
constexpr std::uint8_t MODO_MACHO = 14;
// Patch numbers (x × 16 + y) below this one are the house's.
constexpr std::int32_t PRIMEIRO_PATCH_FORA_DA_CASA = 38;

// The key is looked up at the moment of refusal, so the text follows the language current then.
Recusa recusar(std::string_view chave) {
  return idiomas::atual()->traduzir(chave);
}

// The kind sits in bits 3 to 6, below the colour in bit 7 and above three low bits: 0xA3 is a red
// ant of kind 4.
std::uint8_t tipo_de(std::uint8_t t) {
  return static_cast<std::uint8_t>((t >> 3) & 0x0F);
}
// A T of 0 has bit 7 clear and so passes as black; the callers test for 0 themselves.
bool da_cor(std::uint8_t t, sc::Cor cor) {
  return ((t & 0x80) != 0) == (cor == sc::Cor::Vermelha);
}
// Kinds 4 and 8, the ones contar_reprodutores counts, are left out, so an ant already converted is
// not converted twice.
bool adulta_comum(std::uint8_t t, sc::Cor cor) {
  const std::uint8_t k = tipo_de(t);
  return t != 0 && da_cor(t, cor) &&
         (k == 1 || k == 2 || k == 3 || k == 5 || k == 6 || k == 7 || k == 9);
}
std::int32_t colonia_de(sc::Cor cor) {
  return cor == sc::Cor::Preta ? 0 : 1;
}

// Turns the qualifying ants of a list into males until `alvo` are converted.
void converter_em_machos(std::span<es::EntradaFormiga> lista, es::Grade& ocupantes, sc::Cor cor,
                         std::int64_t alvo, std::int64_t& convertidas) {
  for (es::EntradaFormiga& f : lista) {
    if (convertidas >= alvo) return;
    if (!adulta_comum(f.T, cor)) continue;
    // The mask 0x87 keeps the colour and the three low bits and clears the old kind: 0x8B (red,
    // kind 1) becomes 0x83 | 0x20 = 0xA3.
    f.T = static_cast<std::uint8_t>((f.T & 0x87u) | (TIPO_MACHO << 3));
    f.M = MODO_MACHO;
    // The grid holds the T byte by position, so it has to be rewritten along with the list entry
    // or the two would disagree.
    ocupantes.escrever(f.X, f.Y, f.T);
    ++convertidas;
  }
}

// Converts ants from the colony's nest first and turns to list A only for the remainder, with
// `convertidas` running on across both passes. Falling short still succeeds: asking for 10 with 3
// suitable ants converts 3. A request of zero or less converts nothing and ends in the refusal.
Recusa criar_reprodutores(es::Estado& e, const sc::CriarReprodutores& a) {
  const std::int64_t alvo = std::max(a.n, 0);
  std::int64_t convertidas = 0;
  es::Ninho& ninho = e.ninho(colonia_de(a.cor));
  converter_em_machos(es::formigas_em_uso(ninho.List, ninho.ListIndex), ninho.LifeMap, a.cor, alvo,
                      convertidas);
  if (convertidas < alvo) {
    converter_em_machos(es::formigas_em_uso(e.ListA, e.ListIndexA), e.LifeMapA, a.cor, alvo,
                        convertidas);
  }
  if (convertidas == 0) return recusar("mods.recusa.sem_adultos");
  return std::nullopt;
}

Recusa trocar_patch(Partida& p, const sc::TrocarPatch& a) {
  if (!p.regras.geracao) return std::string("generation tables not loaded");
  // The remembered point is set before the game decides, as the map window does.
  p.vista.pontos[0] = {a.x, a.y};
  p.estado.vista_mapa.YMapPnt = {a.x, a.y};
  const auto r =
      rules::troca_patch::trocar_patch(p.estado, *p.regras.geracao, p.config_simulacao.inicial);
  // An error from the swap itself is passed on untranslated; the outcomes the game decides come in
  // the variant below.
  if (!r) return r.error();
  return std::visit(
      [&](const auto& v) -> Recusa {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, ResultadoTroca::MesmoPatch>) {
          return recusar("mods.recusa.mesmo_patch");
        } else if constexpr (std::is_same_v<T, ResultadoTroca::Recusada>) {
          return idiomas::atual()->traduzir_com("mods.recusa.troca_recusada", {{"id", v.mensagem}});
        } else {
          // The swap worked on the state, so the view is read back from it; this is the reverse of
          // the copy executar makes at the start.
          p.ler_vista_do_estado();
          return std::nullopt;
        }
      },
      r->variante);
}

void latir(es::Estado& e, const rules::quintal::TabelasQuintal& t, std::uint32_t agora) {
  // Two draws from the same generator, in a fixed order: the first picks the sound, the second the
  // delay. Swapping or skipping one changes the results that follow from a given seed.
  const std::uint16_t w = e.avancar_srand1();
  const std::size_t i = w % 4u;
  // An index beyond the table makes no sound, but the second draw and the new deadline still
  // happen.
  if (i < t.sons.latidos.size()) e.empurrar_evento(es::Evento::som(t.sons.latidos[i]));
  const std::uint16_t w2 = e.avancar_srand1();
  // The rules refuse a draw range of 0 when they load; 1 stands in all the same.
  const std::uint32_t sorteio = std::max<std::uint32_t>(t.regras.latido_sorteio, 1);
  const std::int64_t prazo =
      std::int64_t{w2 % sorteio} + std::int64_t{t.regras.latido_atraso} + std::int64_t{agora};
  // Stores a point on the clock, not a duration: a draw of 35 plus a delay of 60 at clock 1000
  // gives 1095. The sum is made in 64 bits and then reduced to 32, so it wraps round together with
  // the clock.
  e.animais.DogBarkDelay = static_cast<std::int32_t>(static_cast<std::uint32_t>(prazo));
}

void saude_amarela(es::Estado& e, const rules::amarela::TabelasAmarela& t, std::int32_t v) {
  // Kept at 0 or more because std::clamp needs its upper bound not to be below the lower one.
  const std::int32_t maximo = std::max<std::int32_t>(t.regras.vida_maxima, 0);
  auto& a = e.amarela;
  // With NeverHungry set, the requested value is ignored and health goes to the maximum.
  const std::int32_t valor = e.NeverHungry != 0 ? maximo : v;
  // Tested before clamping; a request of zero or less leaves the countdown running as it was.
  if (valor > 0) a.MeHealthCntDwn = 0;
  a.MeHealth = static_cast<std::int16_t>(std::clamp(valor, 0, maximo));
  // Uses the health just stored, so it must come after the clamp. Reaching either threshold,
  // equality included, sets the flag.
  a.MeWantFood = t.regras.fome_minima >= a.MeHealth || a.MeWarnHealth >= a.MeHealth ? 1 : 0;
}

Recusa terminar_jogo(es::Estado& e, const rules::quintal::TabelasQuintal& t, bool vitoria) {
  // Refusing here keeps a finished game from announcing a second ending or having its winner
  // overwritten.
  if (e.IsGameOver != 0) return recusar("mods.recusa.jogo_acabou");
  if (vitoria) {
    e.empurrar_evento(es::Evento::musica(t.mensagens.musica_vitoria));
    e.empurrar_evento(es::Evento::mensagem(t.mensagens.vitoria));
  } else {
    e.empurrar_evento(es::Evento::mensagem(t.mensagens.derrota));
  }
  e.IsGameOver = 1;
  e.BlackWon = vitoria ? 1 : 0;
  return std::nullopt;
}

Recusa menino_cortar_grama(es::Estado& e) {
  const es::Ponto p = e.CurYardPnt;
  const auto numero = static_cast<std::int16_t>(static_cast<std::uint16_t>(p.x * 16 + p.y));
  // The patch at x 2, y 5 is number 37 and is refused; x 2, y 6 is 38 and is accepted.
  if (numero < PRIMEIRO_PATCH_FORA_DA_CASA) return recusar("mods.recusa.patch_da_casa");
  auto& m = e.menino;
  m.NodeNum = 38;
  m.BoyHere = 3;
  m.BoyIsMowing = 1;
  // Projects the patch onto slanted axes: a step in x adds 28 to BoyX, while a step in y takes 10
  // from it and adds 10 to BoyY. Patch (2, 6) gives 167 and 103.
  m.BoyX = static_cast<std::int16_t>(28 * p.x - 10 * p.y + 171);
  m.BoyY = static_cast<std::int16_t>(10 * p.y + 43);
  m.BoyPx = p.x;
  m.BoyPy = p.y;
  m.LastMowX = p.x;
  m.LastMowY = p.y;
  m.FootHere = 1;
  return std::nullopt;
}

// Saturates at the 16-bit limits instead of wrapping: 32760 + 100 gives 32767.
std::int16_t soma_16(std::int16_t a, std::int32_t b) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      a + b, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

// Walks list A and both nests whatever the colour asked for, since an ant is matched by its own
// colour bit and not by the list holding it.
std::uint32_t contar_reprodutores(const es::Estado& e, sc::Cor cor) {
  std::uint32_t n = 0;
  const auto contar = [&](std::span<const es::EntradaFormiga> lista) {
    for (const es::EntradaFormiga& f : lista) {
      const std::uint8_t k = tipo_de(f.T);
      if (f.T != 0 && da_cor(f.T, cor) && (k == TIPO_MACHO || k == TIPO_RAINHA_NOVA)) ++n;
    }
  };
  contar(es::formigas_em_uso(e.ListA, e.ListIndexA));
  contar(es::formigas_em_uso(e.ninho_preto.List, e.ninho_preto.ListIndex));
  contar(es::formigas_em_uso(e.ninho_vermelho.List, e.ninho_vermelho.ListIndex));
  return n;
}

std::optional<std::string> executar(Partida& p, const sc::AcaoMod& acao) {
  // Must come before any branch reads the state, so that the action works on the current view.
  p.escrever_vista_no_estado();
  es::Estado& e = p.estado;
  const auto& regras = p.regras;
  // Read once and shared by the branches that set deadlines or start rain.
  const std::uint32_t agora =
      rules::regras::relogio_fino(e, regras.quintal_tabelas.regras.mac_por_tick);
  // Branches that return nothing themselves fall through to the empty result at the end, which
  // means success.
  return std::visit(
      [&](const auto& a) -> Recusa {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, sc::ComecarChuva>) {
          if (e.RainOn != 0) return recusar("mods.recusa.ja_chove");
          if (e.TERRAINset == 1) return recusar("mods.recusa.chuva_em_casa");
          rules::quintal::iniciar_chuva(e, regras.quintal_tabelas, agora);
        } else if constexpr (std::is_same_v<T, sc::PararChuva>) {
          if (e.RainOn == 0) return recusar("mods.recusa.nao_chove");
          // Only the counter is cleared. RainOn is still set when this returns, so a repeated
          // request is accepted until that flag drops.
          e.RainCnt = 0;
        } else if constexpr (std::is_same_v<T, sc::MeninoCortarGrama>) {
          return menino_cortar_grama(e);
        } else if constexpr (std::is_same_v<T, sc::MeninoInseticida>) {
          if (e.ForSaleState == 1) return recusar("mods.recusa.casa_a_venda");
          e.menino.NodeCnt = 0;
          e.menino.NodeNum = 32;
        } else if constexpr (std::is_same_v<T, sc::CriarReprodutores>) {
          return criar_reprodutores(e, a);
        } else if constexpr (std::is_same_v<T, sc::ArmarRevoada>) {
          es::BlocoColonia& c = e.colonia(colonia_de(a.cor));
          if (c.FlyAway != 0) return recusar("mods.recusa.revoada_armada");
          // Counts only the colony's own colour, so reproducers of the other one do not satisfy
          // the condition.
          if (contar_reprodutores(e, a.cor) == 0) return recusar("mods.recusa.sem_reprodutores");
          // Both colours take their count from this one rule.
          c.FlyAway = regras.superficie_tabelas.regras.revoada_vermelha_contagem;
        } else if constexpr (std::is_same_v<T, sc::GuardarRainhas>) {
          es::BlocoColonia& c = e.colonia(colonia_de(a.cor));
          c.QueenStorage = soma_16(c.QueenStorage, a.n);
        } else if constexpr (std::is_same_v<T, sc::PovoarPatch>) {
          // The grid is 12 by 16, indexed as x * 16 + y, so (11, 15) is the last cell, 191.
          // Without the check, a negative coordinate could turn into a huge index.
          if (a.x < 0 || a.x > 11 || a.y < 0 || a.y > 15) return recusar("mods.recusa.patch_fora");
          e.colonia(colonia_de(a.cor)).YMapPop[static_cast<std::size_t>(a.x * 16 + a.y)] = a.n;
        } else if constexpr (std::is_same_v<T, sc::TrocarPatch>) {
          return trocar_patch(p, a);
        } else if constexpr (std::is_same_v<T, sc::TrazerGato>) {
          auto& g = e.animais;
          // A cat already present is left alone; otherwise its cycle and position would jump back
          // to the start.
          if (g.CatOn != 0) return recusar("mods.recusa.gato");
          g.CatCycle = 0;
          g.CatDir = 2;
          g.CatFrame = 0;
          g.CatOn = 1;
          g.CatX = 252;
          g.CatY = 25;
        } else if constexpr (std::is_same_v<T, sc::Latir>) {
          latir(e, regras.quintal_tabelas, agora);
        } else if constexpr (std::is_same_v<T, sc::TrazerAranha>) {
          if (e.aranha.SpidOn != 0) return recusar("mods.recusa.aranha");
          rules::inimigos::chegar_aranha(e);
        } else if constexpr (std::is_same_v<T, sc::PorFormigaLeao>) {
          if (e.TERRAINset == 1) return recusar("mods.recusa.leao_em_casa");
          // The cap on lions is tested first, and both causes share one refusal that names the
          // requested spot.
          if (e.leoes.LionIndex >= regras.inimigos_tabelas.regras.leao_maximo ||
              !e.area_livre_quintal(regras.inimigos_tabelas, a.x, a.y)) {
            return idiomas::atual()->traduzir_com("mods.recusa.leao_sem_lugar",
                                                  {{"x", a.x}, {"y", a.y}});
          }
          rules::inimigos::cavar_cova_leao(e, regras.inimigos_tabelas, a.x, a.y);
        } else if constexpr (std::is_same_v<T, sc::SaudeAmarela>) {
          saude_amarela(e, regras.amarela_tabelas, a.valor);
        } else if constexpr (std::is_same_v<T, sc::MatarAmarela>) {
          rules::amarela::matar_amarela(e, regras.amarela_tabelas, 8);
        } else if constexpr (std::is_same_v<T, sc::SaudeColonia>) {
          e.colonia(colonia_de(a.cor)).Health = a.v;
        } else if constexpr (std::is_same_v<T, sc::AvancarLicao>) {
          if (e.CurGameType != 0) return recusar("mods.recusa.so_tutorial");
          // The step goes through an unsigned 16-bit value, so 32767 wraps to -32768.
          e.tutorial.TutLesson =
              static_cast<std::int16_t>(static_cast<std::uint16_t>(e.tutorial.TutLesson + 1));
          // Cleared with the change of lesson so that the flag does not carry over from the
          // previous one.
          e.tutorial.TutGiven = 0;
        } else if constexpr (std::is_same_v<T, sc::TerminarJogo>) {
          return terminar_jogo(e, regras.quintal_tabelas, a.vitoria);
        } else if constexpr (std::is_same_v<T, sc::Misterio>) {
          // The draw's result is kept on the match because the return value has room only for a
          // refusal.
          p.ultimo_misterio = static_cast<std::uint8_t>(
              rules::misterio::sortear(e, p.regras, regras.amarela_tabelas));
        }
        // AvancarTicks and PararAvanco are the running game's.
        return std::nullopt;
      },
      static_cast<const sc::VarianteAcao&>(acao));
}

}  // namespace engine::core::acoes_mods
