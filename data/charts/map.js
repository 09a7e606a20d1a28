// Map of China with the holders per region: an ECharts option with a "geo" component on
// the map "china" (china.js) and a map series bound to it.
function renderMapChart(text, height) {
    LumoChart.drawOption(text, height);
}
