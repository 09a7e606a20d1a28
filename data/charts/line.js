// Bar and line charts of the trend, comparison, credit, group and institution pages: the
// program builds the complete ECharts option; the page draws it as it is.
function renderLineChart(text, height) {
    LumoChart.drawOption(text, height);
}
